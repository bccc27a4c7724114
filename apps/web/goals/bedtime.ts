import type { GoalLoop, InterventionAttempt } from "../service/goals";
import { addLocalDays, atLocalClock, parseClock, parseDateTime } from "../shell/dates";
import { clockOf } from "./tonight";

// A day's bedtime: the attempt's start, else the loop's, else 22:00.

const DEFAULT_BEDTIME = "22:00";
// A bedtime before noon (00:30, say) falls after midnight: seen from the afternoon or evening it is
// tomorrow's date.
const NOON = 12 * 60;

export function bedtimeOf(attempt: InterventionAttempt | null, loop: GoalLoop | null): string {
  if (attempt) return clockOf(attempt.scheduledStartAt);
  return loop?.settings.sleepWindow.startLocalTime ?? DEFAULT_BEDTIME;
}

/** When tonight's bedtime falls, or null when it cannot be read. */
export function bedtimeMoment(attempt: InterventionAttempt | null, loop: GoalLoop | null, now: Date): Date | null {
  if (attempt) return parseDateTime(attempt.scheduledStartAt);
  const minutes = parseClock(bedtimeOf(null, loop));
  if (minutes === null) return null;
  const afterMidnight = minutes < NOON && now.getHours() * 60 + now.getMinutes() >= NOON;
  return atLocalClock(afterMidnight ? addLocalDays(now, 1) : now, minutes);
}
