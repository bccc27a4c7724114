import {
  FINISHED_ATTEMPT_STATUSES,
  OPEN_ATTEMPT_STATUSES,
  type Goal,
  type GoalLoop,
  type InterventionAttempt,
} from "../service/goals";
import { addLocalDays, clockWindow, formatClock, localDateKey, parseDateTime } from "../shell/dates";

// The rules both the Goals view and the night loop read tonight's protection by.

export const UNREADABLE_CLOCK = "--:--";

/** The goal the journey shows: the first active one, whatever its type. */
export function currentGoal(goals: readonly Goal[]): Goal | null {
  return goals.find((goal) => goal.status === "active") ?? null;
}

/** The goal the night loop protects: the first active sleep goal. */
export function sleepGoal(goals: readonly Goal[]): Goal | null {
  return goals.find((goal) => goal.status === "active" && goal.type === "sleep") ?? null;
}

/** The first active loop, else the first loop. */
export function currentLoop(loops: readonly GoalLoop[]): GoalLoop | null {
  return loops.find((loop) => loop.status === "active") ?? loops[0] ?? null;
}

export function isOpenAttempt(attempt: InterventionAttempt): boolean {
  return OPEN_ATTEMPT_STATUSES.includes(attempt.status);
}

function isFinishedAttempt(attempt: InterventionAttempt): boolean {
  return FINISHED_ATTEMPT_STATUSES.includes(attempt.status);
}

function momentOf(text: string): number {
  return parseDateTime(text)?.getTime() ?? Number.NEGATIVE_INFINITY;
}

/** The attempt with the latest scheduled start; the first listed wins a tie. */
export function latestAttempt(attempts: readonly InterventionAttempt[]): InterventionAttempt | null {
  let latest: InterventionAttempt | null = null;
  for (const attempt of attempts) {
    if (latest === null || momentOf(attempt.scheduledStartAt) > momentOf(latest.scheduledStartAt)) {
      latest = attempt;
    }
  }
  return latest;
}

export type Tonight = {
  /** The latest attempt while it is still open. */
  attempt: InterventionAttempt | null;
  /** Tonight was already skipped or held: nothing to offer until the next night. */
  quiet: boolean;
};

/**
 * Tonight's attempt and whether the night is over. A finished attempt keeps the night quiet only while it
 * belongs to the current night (its local date is today or its window has not ended), so the next evening
 * offers protection again.
 */
export function tonightOf(attempts: readonly InterventionAttempt[], now: Date): Tonight {
  const latest = latestAttempt(attempts);
  if (latest === null) return { attempt: null, quiet: false };
  if (isOpenAttempt(latest)) return { attempt: latest, quiet: false };
  const quiet =
    isFinishedAttempt(latest) &&
    (latest.localDate === localDateKey(now) || momentOf(latest.scheduledEndAt) > now.getTime());
  return { attempt: null, quiet };
}

/** The next moment at which tonight may change by the clock alone: the attempt's start or end, or midnight. */
export function nextChangeAfter(tonight: Tonight, after: Date): Date | null {
  const moments: number[] = [];
  if (tonight.attempt) {
    moments.push(momentOf(tonight.attempt.scheduledStartAt), momentOf(tonight.attempt.scheduledEndAt));
  }
  if (tonight.quiet) moments.push(addLocalDays(after, 1).getTime());
  const ahead = moments.filter((moment) => moment > after.getTime());
  return ahead.length > 0 ? new Date(Math.min(...ahead)) : null;
}

/** A wire date-time as a local "HH:MM", or "--:--". */
export function clockOf(dateTime: string | null): string {
  const moment = dateTime === null ? null : parseDateTime(dateTime);
  return moment ? formatClock(moment) : UNREADABLE_CLOCK;
}

/** "23:30-01:30" from the attempt, else from the loop's bedtime and length, else "Tonight". */
export function windowLabel(loop: GoalLoop | null, attempt: InterventionAttempt | null): string {
  if (attempt) return `${clockOf(attempt.scheduledStartAt)}-${clockOf(attempt.scheduledEndAt)}`;
  if (loop) return clockWindow(loop.settings.sleepWindow.startLocalTime, loop.settings.protectionDurationMin);
  return "Tonight";
}

/** Underscores as spaces: "social_media" → "social media". */
export function spaced(value: string): string {
  return value.replace(/_/g, " ");
}
