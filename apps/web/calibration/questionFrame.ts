import { canContinue, type QuestionStep } from "./draft";
import type { CalibrationFlow } from "./useCalibrationFlow";

/** The frame props every question step shares: Back, Continue (or Save in edit mode), Close. */
export function questionFrameProps(flow: CalibrationFlow, step: QuestionStep) {
  // Edit mode must never write defaults over answers it has not read yet.
  const unread = flow.editing ? flow.loadState !== "loaded" : flow.loadState === "loading";
  return {
    step,
    editing: flow.editing,
    back: flow.editing ? null : { label: "Back", onPress: flow.back },
    next: {
      label: flow.editing ? "Save" : "Continue →",
      disabled: unread || !canContinue(step, flow.draft, flow.editing),
      onPress: () => void flow.continueFrom(step),
    },
    onClose: flow.closeEdit,
  };
}
