import { useEffect, useState } from "react";
import { CARD_INTERVAL_MS, CRAFTING_MS, craftingCards, typedLength, TYPING_MS_PER_CHARACTER } from "./craftingCards";
import { Pictogram } from "./pictograms";
import type { CalibrationFlow } from "./useCalibrationFlow";
import { RingEmblem } from "../shell/kit";

function useElapsed(until: number): number {
  const [elapsed, setElapsed] = useState(0);
  useEffect(() => {
    const started = Date.now();
    const tick = window.setInterval(() => {
      const now = Date.now() - started;
      setElapsed(now);
      if (now >= until) window.clearInterval(tick);
    }, TYPING_MS_PER_CHARACTER);
    return () => window.clearInterval(tick);
  }, [until]);
  return elapsed;
}

export function CraftingStep({ flow }: { flow: CalibrationFlow }) {
  const cards = craftingCards(flow.draft);
  const { goTo } = flow;
  const elapsed = useElapsed(CRAFTING_MS);

  // The save step replaces the interlude in the history, so Back from it never lands here again.
  useEffect(() => {
    const timer = window.setTimeout(() => goTo("save", true), CRAFTING_MS);
    return () => window.clearTimeout(timer);
  }, [goTo]);

  return (
    <div className="crafting">
      <div className="crafting-cards" aria-live="polite">
        <p className="crafting-status motion-arrival-fade">
          <span className="crafting-dot motion-pulse" aria-hidden="true" />
          Calibrating
        </p>
        {cards.map((card, index) => {
          if (elapsed < index * CARD_INTERVAL_MS) return null;
          const shown = typedLength(index, card.text, elapsed);
          return (
            <div key={card.label} className="crafting-card motion-message-pop">
              <span className="summary-row-badge">
                <Pictogram name={card.pictogram} size={18} strokeWidth={2.6} />
              </span>
              <span className="crafting-card-label">{card.label}</span>
              <span className="crafting-card-text">
                {card.text.slice(0, shown)}
                <span className={`crafting-caret${shown === card.text.length ? " is-done" : ""}`} aria-hidden="true">
                  ▍
                </span>
              </span>
            </div>
          );
        })}
      </div>
      <div className="crafting-visual" aria-hidden="true">
        <div className="crafting-emblem motion-emblem-breathe">
          <span className="crafting-glow motion-glow" />
          {[0, 1, 2].map((ripple) => (
            <span key={ripple} className="crafting-ripple motion-ripple" style={{ animationDelay: `${ripple * 1.2}s` }} />
          ))}
          <div className="crafting-ring-outer motion-orbit-slow">
            <RingEmblem stroke="var(--color-jade-deep)" />
          </div>
          <div className="crafting-ring-inner motion-orbit-fast">
            <RingEmblem stroke="var(--color-jade-deep)" centerFill="var(--color-jade)" />
          </div>
        </div>
        <h1 className="crafting-heading motion-arrival-fade">Crafting your first goal</h1>
        <p className="crafting-line motion-arrival-fade">Kova is synthesizing what matters most right now.</p>
      </div>
    </div>
  );
}
