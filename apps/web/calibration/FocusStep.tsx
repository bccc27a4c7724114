import { OptionCards, toggled } from "./OptionCards";
import { focusOptions } from "./options";
import type { PictogramName } from "./pictograms";
import { questionFrameProps } from "./questionFrame";
import { StepFrame } from "./StepFrame";
import type { CalibrationFlow } from "./useCalibrationFlow";
import type { FocusArea } from "../service/calibration";

const focusPictograms: Record<FocusArea, PictogramName> = {
  sleep: "moon",
  energy: "sun",
  nutrition: "leaf",
  training: "barbell",
  stress: "rings",
  understand: "bars",
};

export function FocusStep({ flow }: { flow: CalibrationFlow }) {
  return (
    <StepFrame
      {...questionFrameProps(flow, "focus")}
      eyebrow="Focus"
      title="Choose what"
      accent="to improve first."
      body="Pick what matters. As many as feel right."
    >
      <fieldset className="calibration-fields" disabled={flow.loadState === "loading"}>
        <OptionCards<FocusArea>
          label="Focus"
          options={focusOptions}
          pictograms={focusPictograms}
          chosen={flow.draft.focus}
          onToggle={(id) => flow.changeDraft((draft) => ({ ...draft, focus: toggled(draft.focus, id) }))}
        />
      </fieldset>
      <p className="calibration-footnote">We'll tailor everything around your focus.</p>
    </StepFrame>
  );
}
