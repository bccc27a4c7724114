import type { Goal, InterventionAttempt } from "../service/goals";
import { addLocalDays, localDateKey, localDaysBetween, parseDateTime, startOfLocalDay } from "../shell/dates";
import { isOpenAttempt, tonightOf } from "./tonight";

// The goal as a journey of days: which day is today, and what each day is.

export type DayKind = "normal" | "milestone" | "final";
export type DayState = "done" | "tonight" | "locked";

/** The day the journey began: when the goal was accepted, else when it was made; null when unreadable. */
export function journeyStart(goal: Goal): Date | null {
  return parseDateTime(goal.acceptedAt ?? goal.createdAt);
}

/** Calendar days from the start's local day to today's, plus one; at least 1, at most the goal's length. */
export function todayNumber(goal: Goal, now: Date): number {
  const start = journeyStart(goal);
  const day = start === null ? 1 : localDaysBetween(start, now) + 1;
  return Math.min(Math.max(day, 1), goal.horizonDays);
}

export function dayKind(day: number, total: number): DayKind {
  if (day === total) return "final";
  return day % 7 === 0 ? "milestone" : "normal";
}

export function dayState(day: number, today: number): DayState {
  if (day < today) return "done";
  return day === today ? "tonight" : "locked";
}

/** The local day of day `day` of the journey; today's when the start is unreadable. */
export function dateOfDay(goal: Goal, day: number, now: Date): Date {
  const start = journeyStart(goal);
  return start === null ? startOfLocalDay(now) : addLocalDays(start, day - 1);
}

/**
 * The attempt a day's card speaks of: the one planned for that date; for today, tonight's open attempt
 * (the night loop's rule) or, failing that, the first open one.
 */
export function attemptOfDay(
  attempts: readonly InterventionAttempt[],
  date: Date,
  isToday: boolean,
  now: Date,
): InterventionAttempt | null {
  const key = localDateKey(date);
  if (isToday) {
    const tonight = tonightOf(attempts, now).attempt;
    if (tonight) return tonight;
  }
  const planned = attempts.find((attempt) => attempt.localDate === key);
  if (planned) return planned;
  return isToday ? (attempts.find(isOpenAttempt) ?? null) : null;
}
