import type { GoalLoop, InterventionAttempt } from "../service/goals";
import { formatCountdown } from "../shell/dates";
import { classNames } from "../shell/kit";
import { bedtimeMoment, bedtimeOf } from "./bedtime";
import { dayBadge, dayCopy, dayTargets } from "./dayCopy";
import type { DayKind, DayState } from "./journey";
import { isArmed } from "./nightLoopText";
import { isOpenAttempt } from "./tonight";
import { useTonightActions } from "./useTonightActions";

type DayCardProps = {
  day: number;
  total: number;
  today: number;
  kind: DayKind;
  state: DayState;
  attempt: InterventionAttempt | null;
  loop: GoalLoop | null;
  now: Date;
  onClose: () => void;
  onAttemptChanged: (attempt: InterventionAttempt) => void;
};

// One night of the journey: its plan, and for tonight the same arm and skip as the night loop.
export function DayCard({ day, total, today, kind, state, attempt, loop, now, onClose, onAttemptChanged }: DayCardProps) {
  const copy = dayCopy(day, kind, today);
  const bedtime = bedtimeOf(attempt, loop);
  const moment = state === "tonight" ? bedtimeMoment(attempt, loop, now) : null;
  const countdown = moment ? formatCountdown(now, moment) : null;

  return (
    <section className={`day-card day-card-${state} motion-turn-in`} aria-label={`Day ${day}`}>
      <div className="day-card-top">
        <span className="day-card-badge">{dayBadge(state, day, today)}</span>
        <span className="day-card-number">
          DAY {String(day).padStart(2, "0")} / {total}
        </span>
        <button type="button" className="day-card-close" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <p className="day-card-copy">
        {copy.title}
        <br />
        <em>{copy.counter}</em>
      </p>
      <div className="day-card-bedtime">
        <span className="day-card-time">{bedtime}</span>
        <span className="day-card-time-caption">
          phones down
          <br />
          lamps low
        </span>
        {countdown ? <span className="day-card-countdown">starts in {countdown}</span> : null}
      </div>
      <ul className="day-card-targets" aria-label="Targets">
        {dayTargets(attempt).map((target) => (
          <li key={target} className="day-card-target">
            {target}
          </li>
        ))}
      </ul>
      {state === "tonight" ? <TonightActions attempt={attempt} onAttemptChanged={onAttemptChanged} /> : null}
      {state === "locked" ? <p className="day-card-note">Locked until day {day}</p> : null}
      {state === "done" ? <p className="day-card-note">◇ a night you already held</p> : null}
    </section>
  );
}

function TonightActions({
  attempt,
  onAttemptChanged,
}: {
  attempt: InterventionAttempt | null;
  onAttemptChanged: (attempt: InterventionAttempt) => void;
}) {
  const actions = useTonightActions({
    onArmed: ({ attempt: armed }) => onAttemptChanged(armed),
    onSkipped: onAttemptChanged,
  });
  const skipped = attempt?.status === "skipped";
  const armed = isArmed(attempt) && !skipped;
  return (
    <div className="day-card-actions">
      <button
        type="button"
        className={classNames("day-card-commit", armed && "day-card-commit-done")}
        disabled={actions.busy !== null || armed}
        onClick={actions.arm}
      >
        {armed ? (
          "You’re in for tonight ✓"
        ) : (
          <>
            {actions.busy === "Arming" ? "Arming" : "I’m in for tonight"} <span className="day-card-arrow">→</span>
          </>
        )}
      </button>
      {attempt && (isOpenAttempt(attempt) || skipped) ? (
        <button
          type="button"
          className={classNames("day-card-skip", skipped && "day-card-skipped")}
          disabled={actions.busy !== null || skipped}
          onClick={() => actions.skip(attempt)}
        >
          {skipped ? "Skipped" : actions.busy === "Skipping" ? "Skipping" : "Skip"}
        </button>
      ) : null}
      {actions.error ? (
        <p className="day-card-error" role="alert">
          {actions.error}
        </p>
      ) : null}
    </div>
  );
}
