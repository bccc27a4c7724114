import type {
  CheckInTime,
  CoachTone,
  FocusArea,
  FrictionContext,
  Proactivity,
} from "../service/calibration";

// The calibration's answer tables; every list of options on screen follows these orders.

export type CalibrationOption<Id extends string> = { id: Id; title: string; line: string };
export type LabelledOption<Id extends string> = { id: Id; label: string };

export const focusOptions: ReadonlyArray<CalibrationOption<FocusArea>> = [
  { id: "sleep", title: "Sleep", line: "Protect the night before the day begins." },
  { id: "energy", title: "Energy", line: "Wake with enough signal to meet the day." },
  { id: "nutrition", title: "Nutrition", line: "Fuel the body that's doing the work." },
  { id: "training", title: "Training balance", line: "Build without drifting into burnout." },
  { id: "stress", title: "Stress load", line: "See what your nervous system is carrying." },
  { id: "understand", title: "Understand my body", line: "Find the patterns before choosing a target." },
];

export const frictionOptions: ReadonlyArray<CalibrationOption<FrictionContext>> = [
  { id: "screen", title: "Screens & scrolling", line: "Doomscrolling, too much phone." },
  { id: "stress", title: "Stress", line: "Tension that lingers." },
  { id: "work", title: "Work-life balance", line: "Work bleeds into rest." },
  { id: "eating", title: "Eating habits", line: "Heavy or irregular meals." },
  { id: "training", title: "Not enough movement", line: "Little exercise. Mostly sedentary." },
  { id: "inconsistent", title: "Inconsistent schedule", line: "Days rarely look alike." },
];

export const proactivityOptions: ReadonlyArray<CalibrationOption<Proactivity>> = [
  { id: "quiet", title: "Quiet", line: "Stay in the background. Just a short summary a day." },
  { id: "nudge", title: "Nudge", line: "Daily summary, plus a heads-up when a pattern slips." },
  { id: "coach", title: "Coach", line: "Clear actions when something matters." },
];

export const checkInOptions: ReadonlyArray<LabelledOption<CheckInTime>> = [
  { id: "morning", label: "Morning" },
  { id: "evening", label: "Evening" },
  { id: "night", label: "Night" },
];

export const toneOptions: ReadonlyArray<LabelledOption<CoachTone>> = [
  { id: "gentle", label: "Gentle" },
  { id: "direct", label: "Direct" },
  { id: "analytical", label: "Analytical" },
];

/** Index 0 is Sunday. */
export const weekdayLetters = ["S", "M", "T", "W", "T", "F", "S"] as const;

/** The options whose id was chosen, in the table's order rather than the order of choosing. */
export function chosenOptions<Id extends string, Option extends { id: Id }>(
  options: ReadonlyArray<Option>,
  chosen: ReadonlyArray<Id>,
): Option[] {
  return options.filter((option) => chosen.includes(option.id));
}

/** The option with this id, or undefined when the answer is unset. */
export function optionById<Id extends string, Option extends { id: Id }>(
  options: ReadonlyArray<Option>,
  id: Id | null | undefined,
): Option | undefined {
  return options.find((option) => option.id === id);
}
