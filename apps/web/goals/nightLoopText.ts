import type { InterventionAttempt } from "../service/goals";
import { formatClock } from "../shell/dates";
import { clockOf, spaced } from "./tonight";

// The night loop's words for tonight's attempt.

const DEFAULT_TARGETS = ["Late screens", "YouTube", "Instagram", "Reddit"];
const MAX_TARGETS = 4;

function capitalised(text: string): string {
  return text.replace(/(^|\s)(\S)/g, (_match, space: string, letter: string) => space + letter.toUpperCase());
}

/** "scheduled" → "Scheduled"; "Ready" before anything is armed. */
export function statusLabel(attempt: InterventionAttempt | null): string {
  return attempt ? capitalised(spaced(attempt.status)) : "Ready";
}

export function armedLabel(attempt: InterventionAttempt): string {
  return attempt.status === "running" ? "Running" : "Armed";
}

export function isArmed(attempt: InterventionAttempt | null): attempt is InterventionAttempt {
  return attempt !== null && attempt.status !== "proposed";
}

export function reviewLabel(attempt: InterventionAttempt | null): string {
  return attempt?.reviewAfterAt ? clockOf(attempt.reviewAfterAt) : "Morning";
}

export function promptOf(attempt: InterventionAttempt | null, window: string): string {
  return attempt?.userFacingPrompt ?? `Tomorrow looks heavy. Shall I protect ${window} from late screens?`;
}

export function panelTargets(attempt: InterventionAttempt | null): string[] {
  const values = attempt?.targets.map((target) => capitalised(spaced(target.value))) ?? [];
  return (values.length > 0 ? values : DEFAULT_TARGETS).slice(0, MAX_TARGETS);
}

export function timelineOf(now: Date, window: string, review: string) {
  return [
    { label: "Now", time: formatClock(now) },
    { label: "Bedtime window", time: window },
    { label: "Morning review", time: review },
  ];
}
