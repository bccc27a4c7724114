import { useCallback, useState } from "react";
import { Link } from "react-router";
import type { InterventionAttempt } from "../service/goals";
import { DayCard } from "./DayCard";
import { attemptOfDay, dateOfDay, dayKind, dayState, todayNumber } from "./journey";
import { JourneyMap } from "./JourneyMap";
import { SuccessMarkers } from "./SuccessMarkers";
import { currentLoop } from "./tonight";
import type { JourneyData } from "./useJourney";
import { useMinuteClock } from "./useMinuteClock";

type JourneyProps = {
  journey: JourneyData;
  onAttemptChanged: (attempt: InterventionAttempt) => void;
};

export function Journey({ journey, onAttemptChanged }: JourneyProps) {
  const { goal, loops, attempts } = journey;
  const now = useMinuteClock();
  const total = goal.horizonDays;
  const today = todayNumber(goal, now);
  const [selected, setSelected] = useState<number | null>(today);
  const loop = currentLoop(loops);
  const choose = useCallback((day: number) => setSelected((current) => (current === day ? null : day)), []);

  const card =
    selected === null ? null : (
      <DayCard
        key={selected}
        day={selected}
        total={total}
        today={today}
        kind={dayKind(selected, total)}
        state={dayState(selected, today)}
        attempt={attemptOfDay(attempts, dateOfDay(goal, selected, now), selected === today, now)}
        loop={loop}
        now={now}
        onClose={() => setSelected(null)}
        onAttemptChanged={onAttemptChanged}
      />
    );

  return (
    <article className="journey">
      <header className="journey-header">
        <div className="journey-heading">
          <h1 className="journey-title">{goal.title.replace(/\.$/, "")}</h1>
          <p className="journey-caption">
            ◇ {total}-day journey · {goal.proposedBy === "system" ? "suggested by kova" : "your call"}
          </p>
        </div>
        <nav className="journey-links" aria-label="Goal">
          <Link className="journey-pill" to="/coach">
            talk to kova
          </Link>
          <Link className="journey-pill" to="/coach">
            change goal
          </Link>
        </nav>
      </header>
      <JourneyMap
        total={total}
        today={today}
        selected={selected}
        onSelect={choose}
        card={card}
      />
      {goal.successCriteria.length > 0 ? <SuccessMarkers criteria={goal.successCriteria} /> : null}
    </article>
  );
}
