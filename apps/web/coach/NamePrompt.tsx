import { useRef, useState, type FormEvent } from "react";
import { updateProfile } from "../service/account";
import { ApiError } from "../service/client";
import { RingEmblem } from "../shell/kit";
import { isUsableName, NAME_MAX_LENGTH } from "./coachTexts";
import { TypewriterText } from "./TypewriterText";

// Asked once, before the first conversation: what the coach should call the user. A saved name arrives
// through the auth-changed event, which replaces this prompt with the Coach.
export function NamePrompt() {
  const [name, setName] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const inFlight = useRef(false);
  const usable = isUsableName(name);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!usable || inFlight.current) return;
    inFlight.current = true;
    setSaving(true);
    setError(null);
    try {
      await updateProfile({ username: name.trim() });
    } catch (failure) {
      setError(failure instanceof ApiError ? failure.message : "Could not save your name. Try again.");
      setSaving(false);
    } finally {
      inFlight.current = false;
    }
  };

  return (
    <section className="coach-name-prompt">
      <p className="type-eyebrow coach-eyebrow">
        <span aria-hidden="true">◇</span> One quick thing
      </p>
      <div className="coach-emblem" aria-hidden="true">
        <div className="coach-emblem-glow motion-glow" />
        <div className="coach-emblem-arc motion-orbit-fast" />
        <div className="coach-emblem-ring coach-emblem-outer motion-emblem-breathe">
          <div className="motion-orbit-slow">
            <RingEmblem stroke="var(--color-jade-dim)" striationOpacity={0.78} ringOpacity={0.95} />
          </div>
        </div>
        <div className="coach-emblem-ring coach-emblem-inner motion-emblem-breathe">
          <div className="motion-orbit-fast">
            <RingEmblem stroke="var(--color-jade-deep)" centerFill="var(--color-jade-deep)" striationOpacity={0.55} ringOpacity={0.9} />
          </div>
        </div>
        <div className="coach-emblem-core motion-glow" />
      </div>
      <TypewriterText as="h1" className="coach-name-heading" text="Hi, I'm Kova." startDelayMs={250} />
      <TypewriterText as="p" className="coach-name-question" text="What can I call you?" startDelayMs={1500} />
      <form className="coach-name-form" onSubmit={submit}>
        <div className="pill-input coach-name-input">
          <input
            autoFocus
            value={name}
            maxLength={NAME_MAX_LENGTH}
            placeholder="Nice to meet you …"
            aria-label="What Kova should call you"
            aria-invalid={error !== null}
            onChange={(event) => setName(event.target.value)}
          />
        </div>
        {error !== null ? (
          <p role="alert" className="coach-name-error">
            {error}
          </p>
        ) : null}
        <button type="submit" className="button button-jade coach-name-submit" disabled={!usable || saving}>
          {saving ? "Saving…" : "Continue"}
          <span className="coach-arrow-badge" title="Continue" aria-hidden="true">
            →
          </span>
        </button>
      </form>
    </section>
  );
}
