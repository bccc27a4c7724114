import type {
  Calibration,
  CheckInTime,
  CoachTone,
  FocusArea,
  FrictionContext,
  Proactivity,
  WeekSchedule,
} from "../service/calibration";

// The answers the plan and the summary are made from; a stored record may leave any of them unset.

export type CalibrationAnswers = {
  focus: ReadonlyArray<FocusArea>;
  week: WeekSchedule | null;
  contexts: ReadonlyArray<FrictionContext>;
  /** The user's own words, untrimmed; empty when there are none. */
  frictionNote: string;
  checkIn: CheckInTime | null;
  tone: CoachTone | null;
  proactivity: Proactivity | null;
};

/** The answers held by a stored calibration, a missing note read as empty. */
export function answersOf(calibration: Calibration): CalibrationAnswers {
  return {
    focus: calibration.focus,
    week: calibration.week,
    contexts: calibration.contexts,
    frictionNote: calibration.frictionNote ?? "",
    checkIn: calibration.checkIn,
    tone: calibration.tone,
    proactivity: calibration.proactivity,
  };
}
