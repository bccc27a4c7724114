import { useEffect, useState } from "react";
import { describeError } from "../service/errors";
import { listGoalAttempts, listGoalLoops, listGoals, type Goal, type GoalLoop, type InterventionAttempt } from "../service/goals";
import { currentGoal } from "./tonight";

export type JourneyData = { goal: Goal; loops: GoalLoop[]; attempts: InterventionAttempt[] };

export type JourneyState =
  | { kind: "loading" }
  | { kind: "empty" }
  | { kind: "error"; text: string }
  | { kind: "ok"; journey: JourneyData };

async function loadJourney(signal: AbortSignal): Promise<JourneyState> {
  const { goals } = await listGoals(signal);
  const goal = currentGoal(goals);
  if (goal === null) return { kind: "empty" };
  const [loops, attempts] = await Promise.all([listGoalLoops(goal.id, signal), listGoalAttempts(goal.id, signal)]);
  return { kind: "ok", journey: { goal, loops, attempts } };
}

/** The current goal with its loops and attempts, loaded once per visit and cancelled on leaving. */
export function useJourney() {
  const [state, setState] = useState<JourneyState>({ kind: "loading" });

  useEffect(() => {
    const controller = new AbortController();
    loadJourney(controller.signal).then(
      (loaded) => {
        if (!controller.signal.aborted) setState(loaded);
      },
      (failure: unknown) => {
        if (!controller.signal.aborted) setState({ kind: "error", text: describeError(failure) });
      },
    );
    return () => controller.abort();
  }, []);

  // Arming or skipping from the day card changes one attempt; the journey keeps the service's answer.
  const keepAttempt = (attempt: InterventionAttempt) =>
    setState((current) => {
      if (current.kind !== "ok") return current;
      const others = current.journey.attempts.filter((known) => known.id !== attempt.id);
      return { kind: "ok", journey: { ...current.journey, attempts: [...others, attempt] } };
    });

  return { state, keepAttempt };
}
