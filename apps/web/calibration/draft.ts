import type { BiologicalSex } from "../service/account";
import type {
  Calibration,
  CalibrationPatch,
  CheckInTime,
  CoachTone,
  FocusArea,
  FrictionContext,
  Proactivity,
  WeekSchedule,
} from "../service/calibration";
import type { CalibrationStep } from "./steps";

// The flow's working copy of the answers, what each step saves, and when it may go on.

export type CalibrationDraft = {
  focus: FocusArea[];
  week: WeekSchedule;
  dob: string | null;
  biologicalSex: BiologicalSex | null;
  contexts: FrictionContext[];
  frictionNote: string;
  checkIn: CheckInTime;
  tone: CoachTone;
  proactivity: Proactivity;
};

export const FALLBACK_TIME_ZONE = "Europe/Madrid";
export const DEFAULT_HEAVY_WORKDAYS = [1, 2, 3, 4, 5];
export const DEFAULT_TRAINING_DAYS = [1, 3, 5];

/** The device's IANA time zone as the date formatter reports it. */
export function deviceTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || FALLBACK_TIME_ZONE;
  } catch {
    return FALLBACK_TIME_ZONE;
  }
}

export function defaultWeek(): WeekSchedule {
  return {
    timezone: deviceTimeZone(),
    sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00", anchor: "wake_day" },
    heavyWorkdays: [...DEFAULT_HEAVY_WORKDAYS],
    trainingDays: [...DEFAULT_TRAINING_DAYS],
  };
}

export function initialDraft(): CalibrationDraft {
  return {
    focus: [],
    week: defaultWeek(),
    dob: null,
    biologicalSex: null,
    contexts: [],
    frictionNote: "",
    checkIn: "evening",
    tone: "gentle",
    proactivity: "coach",
  };
}

/** The draft with every answer the stored calibration holds; unset answers keep the draft's value. */
export function withStoredAnswers(draft: CalibrationDraft, stored: Calibration): CalibrationDraft {
  return {
    focus: stored.focus.length > 0 ? stored.focus : draft.focus,
    week: stored.week ?? draft.week,
    dob: stored.dob ?? draft.dob,
    biologicalSex: stored.biologicalSex ?? draft.biologicalSex,
    contexts: stored.contexts.length > 0 ? stored.contexts : draft.contexts,
    frictionNote: stored.frictionNote ? stored.frictionNote : draft.frictionNote,
    checkIn: stored.checkIn ?? draft.checkIn,
    tone: stored.tone ?? draft.tone,
    proactivity: stored.proactivity ?? draft.proactivity,
  };
}

export function trimmedNote(draft: CalibrationDraft): string | null {
  const note = draft.frictionNote.trim();
  return note === "" ? null : note;
}

export type QuestionStep = Extract<CalibrationStep, "focus" | "context" | "friction" | "style">;

/** What continuing from a question step stores; in edit mode the context step keeps its hidden answers. */
export function stepBody(step: QuestionStep, draft: CalibrationDraft, editing: boolean): CalibrationPatch {
  switch (step) {
    case "focus":
      return { focus: draft.focus };
    case "context":
      return editing
        ? { week: draft.week }
        : { week: draft.week, dob: draft.dob ?? undefined, biologicalSex: draft.biologicalSex ?? undefined };
    case "friction":
      return { contexts: draft.contexts, frictionNote: trimmedNote(draft) };
    case "style":
      return { checkIn: draft.checkIn, tone: draft.tone, proactivity: draft.proactivity };
  }
}

export function canContinue(step: QuestionStep, draft: CalibrationDraft, editing: boolean): boolean {
  switch (step) {
    case "focus":
      return draft.focus.length > 0;
    case "context":
      return editing || (draft.dob !== null && draft.biologicalSex !== null);
    case "friction":
      return draft.contexts.length > 0 || draft.frictionNote.trim() !== "";
    case "style":
      return true;
  }
}

/** Every answer, sent before the calibration is activated so the account gets all of them. */
export function fullBody(draft: CalibrationDraft): CalibrationPatch {
  return {
    focus: draft.focus,
    week: draft.week,
    ...(draft.dob !== null && { dob: draft.dob }),
    ...(draft.biologicalSex !== null && { biologicalSex: draft.biologicalSex }),
    contexts: draft.contexts,
    frictionNote: trimmedNote(draft),
    checkIn: draft.checkIn,
    tone: draft.tone,
    proactivity: draft.proactivity,
  };
}
