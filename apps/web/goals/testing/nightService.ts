import { vi } from "vitest";
import {
  listGoalAttempts,
  listGoalLoops,
  listGoals,
  requestTonightProtection,
  updateAttempt,
  type Goal,
  type GoalLoop,
  type InterventionAttempt,
} from "../../service/goals";

// Stands in for the goal operations of the service (mocked with vi.mock by the test file): it answers
// from a small world of records and moves attempts along with the clock, as the service does.

export type NightWorld = {
  goals: Goal[];
  loops: GoalLoop[];
  attempts: InterventionAttempt[];
};

function abortable<T>(signal: AbortSignal | undefined, reply: Promise<T>): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const abort = () => reject(new DOMException("The operation was aborted.", "AbortError"));
    if (signal?.aborted) return abort();
    signal?.addEventListener("abort", abort, { once: true });
    reply.then(resolve, reject);
  });
}

function advanced(attempt: InterventionAttempt, now: number): InterventionAttempt {
  const start = Date.parse(attempt.scheduledStartAt);
  const end = Date.parse(attempt.scheduledEndAt);
  let status = attempt.status;
  if ((status === "scheduled" || status === "accepted") && now >= start) status = "running";
  if (status === "running" && now >= end) status = "completed";
  return { ...attempt, status };
}

export function serveNight(world: NightWorld) {
  // Attempt listings held back by the test, each with the records as they were when asked for.
  const held: { release: () => void }[] = [];
  let holding = false;

  vi.mocked(listGoals).mockImplementation((signal) => abortable(signal, Promise.resolve({ goals: world.goals })));
  vi.mocked(listGoalLoops).mockImplementation((_id, signal) => abortable(signal, Promise.resolve(world.loops)));
  vi.mocked(listGoalAttempts).mockImplementation((_id, signal) => {
    world.attempts = world.attempts.map((attempt) => advanced(attempt, Date.now()));
    const snapshot = world.attempts.map((attempt) => ({ ...attempt }));
    if (!holding) return abortable(signal, Promise.resolve(snapshot));
    return abortable(
      signal,
      new Promise<InterventionAttempt[]>((resolve) => held.push({ release: () => resolve(snapshot) })),
    );
  });
  vi.mocked(updateAttempt).mockImplementation((id, change, signal) => {
    const index = world.attempts.findIndex((attempt) => attempt.id === id);
    const updated = { ...world.attempts[index]!, status: change.status! };
    world.attempts[index] = updated;
    return abortable(signal, Promise.resolve(updated));
  });

  return {
    world,
    /** Attempt listings wait from now on until released. */
    hold() {
      holding = true;
    },
    held,
    /** Arming answers with `attempt` (added to the world, or replacing one with its id). */
    armsWith(attempt: InterventionAttempt) {
      vi.mocked(requestTonightProtection).mockImplementation((signal) => {
        world.attempts = [...world.attempts.filter((known) => known.id !== attempt.id), attempt];
        return abortable(signal, Promise.resolve({ loop: world.loops[0]!, attempt }));
      });
    },
  };
}
