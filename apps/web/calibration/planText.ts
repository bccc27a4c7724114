import type { CalibrationAnswers } from "./answers";
import {
  checkInOptions,
  chosenOptions,
  focusOptions,
  frictionOptions,
  optionById,
  proactivityOptions,
  toneOptions,
  weekdayLetters,
} from "./options";
import { twelveHourText, windowLengthText, windowOnAxis } from "./sleepAxis";
import type { PersonalPlan, WeekSchedule } from "../service/calibration";

// The texts made from the answers: the sleep window, the weekdays, and the personal plan itself.

/** The service refuses a plan line longer than this, counted in UTF-16 code units. */
export const PLAN_LINE_LIMIT = 120;
const ELLIPSIS = "…";

/** "11:00 PM to 7:00 AM (8h)". */
export function formatSleepWindow(week: WeekSchedule): string {
  const window = windowOnAxis(week.sleepWindow);
  return `${twelveHourText(window.start)} to ${twelveHourText(window.end)} (${windowLengthText(window)})`;
}

/** "M W F" for [5, 1, 3]. */
export function formatWeekdays(days: ReadonlyArray<number>): string {
  return [...days]
    .sort((a, b) => a - b)
    .map((day) => weekdayLetters[day])
    .join(" ");
}

/** "a", "a and b", "a, b, and c". */
export function joinList(items: ReadonlyArray<string>): string {
  if (items.length <= 2) {
    return items.join(" and ");
  }
  return `${items.slice(0, -1).join(", ")}, and ${items[items.length - 1]}`;
}

/** "Coach · Gentle · Evening", with the defaults for unset answers. */
export function styleSummary(answers: Pick<CalibrationAnswers, "checkIn" | "tone" | "proactivity">): string {
  return [
    optionById(proactivityOptions, answers.proactivity)?.title ?? "Nudge",
    optionById(toneOptions, answers.tone)?.label ?? "Gentle",
    optionById(checkInOptions, answers.checkIn)?.label ?? "Evening",
  ].join(" · ");
}

const graphemes = new Intl.Segmenter("en", { granularity: "grapheme" });

/** The line itself when it fits the service's limit, else cut between characters and ended with "…". */
export function fitPlanLine(line: string, limit: number = PLAN_LINE_LIMIT): string {
  if (line.length <= limit) {
    return line;
  }
  let kept = "";
  for (const { segment } of graphemes.segment(line)) {
    if (kept.length + segment.length + ELLIPSIS.length > limit) {
      break;
    }
    kept += segment;
  }
  return kept.trimEnd() + ELLIPSIS;
}

function aroundLines(answers: CalibrationAnswers, week: WeekSchedule): string[] {
  const note = answers.frictionNote.trim();
  const frictions = chosenOptions(frictionOptions, answers.contexts).map((option) => option.title);
  const lines = [
    `Sleep window: ${formatSleepWindow(week)} (${week.timezone})`,
    week.heavyWorkdays.length > 0 && `Heavy workdays: ${formatWeekdays(week.heavyWorkdays)}`,
    week.trainingDays.length > 0 && `Training days: ${formatWeekdays(week.trainingDays)}`,
    note !== "" && `In their words: ${note}`,
    frictions.length > 0 && `Usually disrupted by: ${frictions.join(", ")}`,
  ];
  return lines.filter((line): line is string => typeof line === "string").map((line) => fitPlanLine(line));
}

/** The personal plan written from the answers; the week is the one the flow always holds. */
export function composePersonalPlan(
  answers: CalibrationAnswers & { week: WeekSchedule },
  now: Date = new Date(),
): PersonalPlan {
  const focus = chosenOptions(focusOptions, answers.focus);
  const proactivity = optionById(proactivityOptions, answers.proactivity)?.title ?? "Nudge";
  const tone = (optionById(toneOptions, answers.tone)?.label ?? "Gentle").toLowerCase();
  const checkIn = (optionById(checkInOptions, answers.checkIn)?.label ?? "Evening").toLowerCase();
  const focusTitles = focus.map((option) => option.title.toLowerCase());
  return {
    title: `Protect ${focus.length > 0 ? joinList(focusTitles) : "the first loop"} without ignoring real life.`,
    protect: focus.length > 0 ? focus.map((option) => option.line).join(" ") : "Protect the first useful loop.",
    around: aroundLines(answers, answers.week),
    // The article stays "a" before every label, "evening" included: the plan's wording is fixed.
    speak: `${proactivity}-level prompts in a ${tone} tone, with a ${checkIn} check-in.`,
    generatedAt: now.toISOString(),
  };
}
