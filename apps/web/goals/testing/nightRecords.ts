import * as wire from "../../service/fixtures";
import {
  Goal,
  GoalLoop,
  InterventionAttempt,
  type AttemptStatus,
} from "../../service/goals";
import { localDateKey } from "../../shell/dates";

// Typed records for the Goals tests, each built from the valid wire fixtures with the test's changes.

let nextId = 0;

/** A fresh attempt id, so that attempts of different tests are never taken for one another. */
export function attemptId(): string {
  nextId += 1;
  return `2a3b4c5d-6e7f-4a8b-9c0d-${String(nextId).padStart(12, "0")}`;
}

export function makeGoal(overrides: Partial<Goal> = {}): Goal {
  return { ...Goal.parse(wire.goal()), ...overrides };
}

export function makeLoop(overrides: Partial<GoalLoop> = {}, settings: Partial<GoalLoop["settings"]> = {}): GoalLoop {
  const loop = GoalLoop.parse(wire.goalLoop());
  return { ...loop, ...overrides, settings: { ...loop.settings, ...settings } };
}

/** An attempt for the night starting `start` (a Date) and lasting `minutes`. */
export function makeAttempt(
  status: AttemptStatus,
  start: Date,
  overrides: Partial<InterventionAttempt> & { minutes?: number } = {},
): InterventionAttempt {
  const { minutes = 120, ...rest } = overrides;
  return {
    ...InterventionAttempt.parse(wire.attempt()),
    id: attemptId(),
    status,
    localDate: localDateKey(start),
    scheduledStartAt: start.toISOString(),
    scheduledEndAt: new Date(start.getTime() + minutes * 60_000).toISOString(),
    ...rest,
  };
}
