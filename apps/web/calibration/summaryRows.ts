import type { CalibrationAnswers } from "./answers";
import { chosenOptions, focusOptions, frictionOptions } from "./options";
import { formatSleepWindow, formatWeekdays, styleSummary } from "./planText";
import type { EditableStep } from "./steps";

// The six rows that show a calibration's answers, on the save step and in the profile.

export type SummaryRowId = "focus" | "friction" | "sleep" | "training" | "work" | "tone";

export type CalibrationSummaryRow = {
  id: SummaryRowId;
  label: string;
  /** One text, or a list of texts. */
  value: string | string[];
};

/** Where each row's answers are changed. */
export const summaryRowStep: Readonly<Record<SummaryRowId, EditableStep>> = {
  focus: "focus",
  friction: "friction",
  sleep: "context",
  training: "context",
  work: "context",
  tone: "style",
};

function focusValue(answers: CalibrationAnswers): string | string[] {
  const titles = chosenOptions(focusOptions, answers.focus).map((option) => option.title);
  return titles.length > 0 ? titles : "Personalized";
}

function frictionValue(answers: CalibrationAnswers): string | string[] {
  const note = answers.frictionNote.trim();
  const items = chosenOptions(frictionOptions, answers.contexts).map((option) => option.title);
  if (note !== "") {
    items.push(`"${note}"`);
  }
  return items.length > 0 ? items : "No recurring friction";
}

export function calibrationSummaryRows(answers: CalibrationAnswers): CalibrationSummaryRow[] {
  const { week } = answers;
  return [
    { id: "focus", label: "Focus", value: focusValue(answers) },
    { id: "friction", label: "Friction", value: frictionValue(answers) },
    { id: "sleep", label: "Sleep", value: week ? formatSleepWindow(week) : "Sleep window not set" },
    {
      id: "training",
      label: "Training",
      value: week?.trainingDays.length ? `Training ${formatWeekdays(week.trainingDays)}` : "No schedule",
    },
    {
      id: "work",
      label: "Work",
      value: week?.heavyWorkdays.length ? `Heavy ${formatWeekdays(week.heavyWorkdays)}` : "No fixed schedule",
    },
    { id: "tone", label: "Tone", value: styleSummary(answers) },
  ];
}
