// The flow's steps as they appear in the address, and the addresses that lead into them.

export const calibrationSteps = ["arrival", "focus", "context", "friction", "style", "crafting", "save"] as const;
export type CalibrationStep = (typeof calibrationSteps)[number];

/** The steps the profile can open on their own to change one group of answers. */
export type EditableStep = "focus" | "context" | "friction" | "style";

const ONBOARDING_PATH = "/onboarding";

export function isCalibrationStep(value: string | null): value is CalibrationStep {
  return (calibrationSteps as ReadonlyArray<string | null>).includes(value);
}

/** The address of one step in edit mode: it saves that step alone and returns to the profile. */
export function calibrationEditPath(step: EditableStep): string {
  return `${ONBOARDING_PATH}?${new URLSearchParams({ edit: "1", step }).toString()}`;
}
