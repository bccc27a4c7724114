import type { Conversation } from "../service/chat";
import type { Goal } from "../service/goals";
import {
  formatClock12,
  formatLongDate,
  localDaysBetween,
  MONTH_SHORT_NAMES,
  parseDateTime,
  WEEKDAY_NAMES,
} from "../shell/dates";

// The coach's texts that depend on the clock, the goal or the search field.

export const SUGGESTION_PROMPTS = [
  "How did I sleep this week?",
  "Am I recovered enough to run today?",
  "What's my body battery looking like?",
] as const;

export const NAME_MAX_LENGTH = 40;

export function greetingFor(hour: number): string {
  if (hour < 5) return "Still up";
  if (hour < 12) return "Good morning";
  if (hour < 18) return "Good afternoon";
  return "Good evening";
}

/** "MONDAY · JANUARY 6" for the welcome's caption. */
export function welcomeDateCaption(now: Date): string {
  return formatLongDate(now, " · ").toUpperCase();
}

/** The date line over a conversation: its first message's time, the current time for an entry without one. */
export function conversationDateLine(createdAt: string | undefined, now: Date): string {
  const at = createdAt === undefined ? now : parseDateTime(createdAt);
  if (at === null) return "";
  const time = formatClock12(at);
  const daysAgo = localDaysBetween(at, now);
  if (daysAgo === 0) return `Today · ${time}`;
  if (daysAgo === 1) return `Yesterday · ${time}`;
  return `${WEEKDAY_NAMES[at.getDay()]}, ${MONTH_SHORT_NAMES[at.getMonth()]} ${at.getDate()} · ${time}`;
}

export function turnsLabel(count: number): string {
  return `${count} ${count === 1 ? "turn" : "turns"}`;
}

/** The goal the empty conversation presents: the first proposed one, else the first active one. */
export function featuredGoal(goals: readonly Goal[]): Goal | undefined {
  return goals.find((goal) => goal.status === "proposed") ?? goals.find((goal) => goal.status === "active");
}

export function communicationStyle(goal: Pick<Goal, "proactivityLevel" | "coachingStyle">): string {
  if (goal.proactivityLevel === "direct") return "Direct, but not annoying";
  if (goal.proactivityLevel === "silent") return "Quiet unless needed";
  if (goal.coachingStyle === "analytical") return "Analytical";
  if (goal.coachingStyle === "direct") return "Direct, but not annoying";
  return "Gentle";
}

export function matchesSearch(conversation: Conversation, query: string): boolean {
  const wanted = query.trim().toLowerCase();
  if (wanted === "") return true;
  return `${conversation.title} ${conversation.lastMessagePreview ?? ""}`.toLowerCase().includes(wanted);
}

/** A name is usable with 1 to 40 UTF-16 units once trimmed, as the service counts them. */
export function isUsableName(name: string): boolean {
  const length = name.trim().length;
  return length >= 1 && length <= NAME_MAX_LENGTH;
}

/** The success criteria as the tuning field holds them, and back: one per line, blank lines dropped. */
export function criteriaText(criteria: readonly string[]): string {
  return criteria.join("\n");
}

export function criteriaFromText(text: string): string[] {
  return text
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");
}
