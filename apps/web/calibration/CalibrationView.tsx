import { ArrivalStep } from "./ArrivalStep";
import { ContextStep } from "./ContextStep";
import { CraftingStep } from "./CraftingStep";
import { FocusStep } from "./FocusStep";
import { FrictionStep } from "./FrictionStep";
import { SaveStep } from "./SaveStep";
import { StyleStep } from "./StyleStep";
import { useCalibrationFlow, type CalibrationFlow } from "./useCalibrationFlow";
import type { CalibrationStep } from "./steps";
import "./calibration.css";

const stepViews: Record<CalibrationStep, (props: { flow: CalibrationFlow }) => React.JSX.Element | null> = {
  arrival: ArrivalStep,
  focus: FocusStep,
  context: ContextStep,
  friction: FrictionStep,
  style: StyleStep,
  crafting: CraftingStep,
  save: SaveStep,
};

// The onboarding flow at "/onboarding": the step comes from the address, the answers from the service.
export default function CalibrationView() {
  const flow = useCalibrationFlow();
  const StepView = stepViews[flow.step];
  return (
    <main className={`calibration surface-ethereal${flow.step === "arrival" ? "" : " has-glows"}`}>
      <StepView key={flow.step} flow={flow} />
      {flow.flowError && (
        <p className="calibration-error" role="alert">
          {flow.flowError}
        </p>
      )}
    </main>
  );
}
