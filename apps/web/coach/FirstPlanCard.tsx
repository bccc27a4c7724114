import { useRef, useState } from "react";
import { getSession } from "../service/account";
import { announceAuthChanged } from "../service/client";
import { activateGoal, announceGoalLoopsChanged, updateGoal, type Goal } from "../service/goals";
import { BrandMark } from "../shell/kit";
import { communicationStyle, criteriaFromText, criteriaText } from "./coachTexts";
import { SuggestionPrompts } from "./SuggestionPrompts";

// The empty conversation of a user whose plan waits: the plan as the coach drafted it, to start, tune or
// turn down.

type FirstPlanCardProps = {
  goal: Goal;
  userName: string;
  onGoalChange: (goal: Goal | null) => void;
  onSend: (text: string) => void;
};

type Fields = { plan: string; direction: string; success: string };

const fieldsOf = (goal: Goal): Fields => ({
  plan: goal.title,
  direction: goal.desiredOutcome,
  success: criteriaText(goal.successCriteria),
});

// The rest of the app learns about the started plan's account in the background; a failure is only logged.
function refreshSignedInUser() {
  getSession().then(
    (envelope) => announceAuthChanged(envelope.user),
    (failure: unknown) => console.warn("Failed to refresh session after starting the plan", failure),
  );
}

export function FirstPlanCard({ goal, userName, onGoalChange, onSend }: FirstPlanCardProps) {
  const [shownGoal, setShownGoal] = useState(goal);
  const [mode, setMode] = useState<"view" | "edit">("view");
  const [fields, setFields] = useState<Fields>(() => fieldsOf(goal));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [detailsOpen, setDetailsOpen] = useState(false);
  const acting = useRef(false);

  // A different goal record resets the fields and the mode.
  if (shownGoal !== goal) {
    setShownGoal(goal);
    setFields(fieldsOf(goal));
    setMode("view");
  }

  const active = goal.status === "active";

  const act = async (run: () => Promise<void>, logLine: string, failureText: string) => {
    if (acting.current) return;
    acting.current = true;
    setError(null);
    setBusy(true);
    try {
      await run();
    } catch (failure) {
      console.warn(logLine, failure);
      setError(failureText);
    } finally {
      acting.current = false;
      setBusy(false);
    }
  };

  const start = () =>
    act(
      async () => {
        const started = active ? goal : await activateGoal(goal.id);
        onGoalChange(started);
        announceGoalLoopsChanged();
        refreshSignedInUser();
      },
      "Failed to activate first plan",
      "I could not start this plan yet.",
    );

  const saveTuning = () =>
    act(
      async () => {
        const tuned = await updateGoal(goal.id, {
          title: fields.plan.trim(),
          desiredOutcome: fields.direction.trim(),
          successCriteria: criteriaFromText(fields.success),
        });
        onGoalChange(tuned);
        setMode("view");
      },
      "Failed to tune first plan",
      "I could not save those edits yet.",
    );

  const dismiss = () =>
    act(
      async () => {
        await updateGoal(goal.id, { status: "archived" });
        onGoalChange(null);
      },
      "Failed to archive first plan",
      "I could not dismiss this plan yet.",
    );

  const field = (name: keyof Fields) => ({
    value: fields[name],
    onChange: (event: { target: { value: string } }) => setFields((current) => ({ ...current, [name]: event.target.value })),
  });

  return (
    <section className="coach-first-plan">
      <h1 className="coach-first-plan-welcome">Welcome in, {userName}.</h1>
      <div className="coach-first-plan-bubble">
        <span className="coach-brand-circle" aria-hidden="true">
          <BrandMark size={28} />
        </span>
        <div>
          <p>I drafted a starting plan from your calibration and connected signals.</p>
          <p className="coach-first-plan-when">Just now</p>
        </div>
      </div>
      <div className="coach-plan-panel">
        <div className="coach-plan-panel-head">
          <span>{active ? "Active plan" : "Proposed plan"}</span>
          <span aria-hidden="true">✦</span>
        </div>
        {mode === "view" ? (
          <>
            <h2 className="coach-plan-title">{goal.title}</h2>
            <hr className="coach-plan-rule" />
            <div className="coach-plan-facts">
              <div className="coach-plan-fact">
                <span className="coach-plan-fact-icon" aria-hidden="true">◷</span>
                <div>
                  <p className="coach-plan-fact-title">{goal.horizonDays} days</p>
                  <p className="coach-plan-fact-line">Starting today</p>
                </div>
              </div>
              <div className="coach-plan-fact">
                <span className="coach-plan-fact-icon" aria-hidden="true">❍</span>
                <div>
                  <p className="coach-plan-fact-title">{communicationStyle(goal)}</p>
                  <p className="coach-plan-fact-line">Communication style</p>
                </div>
              </div>
            </div>
            <p className="coach-plan-success-title">Success looks like:</p>
            <ul className="coach-plan-success">
              {goal.successCriteria.slice(0, 3).map((criterion, index) => (
                <li key={index}>
                  <span className="coach-tick" aria-hidden="true">✓</span>
                  {criterion}
                </li>
              ))}
            </ul>
          </>
        ) : (
          <div className="coach-plan-fields">
            <label>
              <span>Plan</span>
              <input className="coach-plan-input-title" {...field("plan")} />
            </label>
            <label>
              <span>Direction</span>
              <textarea rows={3} {...field("direction")} />
            </label>
            <label>
              <span>Success looks like</span>
              <textarea rows={3} {...field("success")} />
            </label>
          </div>
        )}
        {error !== null ? (
          <p className="coach-plan-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="coach-plan-actions">
          {mode === "view" ? (
            <>
              <button type="button" className="button button-jade" disabled={busy || active} onClick={start}>
                {busy ? "Starting..." : active ? "Started" : "Start with this"}
              </button>
              <button type="button" className="button coach-plan-secondary" disabled={busy} onClick={() => setMode("edit")}>
                Tune
              </button>
              <button type="button" className="button coach-plan-secondary" disabled={busy || active} onClick={dismiss}>
                Not right
              </button>
            </>
          ) : (
            <>
              <button
                type="button"
                className="button button-jade"
                disabled={busy || fields.plan.trim() === "" || fields.direction.trim() === ""}
                onClick={saveTuning}
              >
                {busy ? "Saving..." : "Save tuning"}
              </button>
              <button type="button" className="button coach-plan-secondary" disabled={busy} onClick={() => setMode("view")}>
                Cancel
              </button>
            </>
          )}
        </div>
      </div>
      <div className="coach-plan-details">
        <button type="button" className="coach-plan-details-toggle" aria-expanded={detailsOpen} onClick={() => setDetailsOpen((open) => !open)}>
          Built from Calibration, Garmin, Calendar
          <span className={detailsOpen ? "coach-chevron coach-chevron-open" : "coach-chevron"} aria-hidden="true">
            ⌄
          </span>
        </button>
        {detailsOpen ? (
          <p className="coach-plan-details-text">
            Kova used your calibration as the contract, then checked connected signals where available. The plan stays
            editable until you start it.
          </p>
        ) : null}
      </div>
      <SuggestionPrompts count={2} onSend={onSend} />
    </section>
  );
}
