import type { CalibrationAnswers } from "./answers";
import { chosenOptions, focusOptions, frictionOptions } from "./options";
import { formatSleepWindow, formatWeekdays, styleSummary } from "./planText";
import type { PictogramName } from "./pictograms";
import type { WeekSchedule } from "../service/calibration";

// What the crafting interlude plays back, and when each part of it appears.

export const CARD_INTERVAL_MS = 480;
export const TYPING_DELAY_MS = 620;
export const TYPING_MS_PER_CHARACTER = 28;
export const CRAFTING_MS = 5500;

export type CraftingCard = { label: string; pictogram: PictogramName; text: string };

export function craftingCards(answers: CalibrationAnswers & { week: WeekSchedule }): CraftingCard[] {
  const trainingDays = answers.week.trainingDays;
  return [
    { label: "Sleep", pictogram: "moon", text: formatSleepWindow(answers.week) },
    { label: "Focus", pictogram: "rings", text: chosenOptions(focusOptions, answers.focus)[0]?.title ?? "Personalized" },
    {
      label: "Friction",
      pictogram: "bolt",
      text: chosenOptions(frictionOptions, answers.contexts)[0]?.title ?? "Watching for context",
    },
    {
      label: "Training",
      pictogram: "barbell",
      text: trainingDays.length > 0 ? `Training ${formatWeekdays(trainingDays)}` : "No schedule",
    },
    { label: "Tone", pictogram: "speech-bubble", text: styleSummary(answers) },
  ];
}

/** How much of card `index`'s text shows `elapsed` ms into the interlude. */
export function typedLength(index: number, text: string, elapsed: number): number {
  const typing = elapsed - (index * CARD_INTERVAL_MS + TYPING_DELAY_MS);
  return typing < 0 ? 0 : Math.min(text.length, Math.floor(typing / TYPING_MS_PER_CHARACTER) + 1);
}
