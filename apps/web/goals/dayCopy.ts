import type { InterventionAttempt } from "../service/goals";
import type { DayKind, DayState } from "./journey";
import { spaced } from "./tonight";

// The day card's words.

const DEFAULT_TARGETS = ["Late screens", "Bright apps", "Lamps low"];
const MAX_TARGETS = 4;

export type DayCopy = { title: string; counter: string };

export function dayCopy(day: number, kind: DayKind, today: number): DayCopy {
  if (kind === "final") return { title: "Restored.", counter: "you held the line." };
  if (kind === "milestone") {
    return { title: day === 7 ? "One full week." : `${day / 7} weeks in.`, counter: "the rhythm holds." };
  }
  if (day === 1) return { title: "First wind-down.", counter: "the easy one." };
  if (day === today) return { title: "Hold the line.", counter: "your phone sleeps first." };
  return { title: "Wind down, gently.", counter: "one more quiet night." };
}

export function dayBadge(state: DayState, day: number, today: number): string {
  if (state === "done") return "◇ earned";
  if (state === "tonight") return "◇ tonight";
  return `◇ in ${day - today} days`;
}

export function dayTargets(attempt: InterventionAttempt | null): string[] {
  const values = attempt?.targets.map((target) => spaced(target.value)) ?? [];
  return (values.length > 0 ? values : DEFAULT_TARGETS).slice(0, MAX_TARGETS);
}
