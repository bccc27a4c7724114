// What other views may use of the calibration: the answer tables and texts, the summary rows, and
// the addresses that open one step in edit mode.

export { answersOf, type CalibrationAnswers } from "./answers";
export {
  CalibrationSummary,
  CalibrationSummaryRows,
  SummaryPanel,
  type SummaryEditAction,
} from "./CalibrationSummary";
export {
  checkInOptions,
  chosenOptions,
  focusOptions,
  frictionOptions,
  optionById,
  proactivityOptions,
  toneOptions,
  weekdayLetters,
  type CalibrationOption,
  type LabelledOption,
} from "./options";
export {
  composePersonalPlan,
  formatSleepWindow,
  formatWeekdays,
  joinList,
  styleSummary,
} from "./planText";
export { calibrationEditPath, type EditableStep } from "./steps";
export {
  calibrationSummaryRows,
  summaryRowStep,
  type CalibrationSummaryRow,
  type SummaryRowId,
} from "./summaryRows";
