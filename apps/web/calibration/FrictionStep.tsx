import { useId } from "react";
import { OptionCards, toggled } from "./OptionCards";
import { frictionOptions } from "./options";
import { Pictogram, type PictogramName } from "./pictograms";
import { questionFrameProps } from "./questionFrame";
import { StepFrame } from "./StepFrame";
import type { CalibrationFlow } from "./useCalibrationFlow";
import type { FrictionContext } from "../service/calibration";

const frictionPictograms: Record<FrictionContext, PictogramName> = {
  screen: "phone",
  stress: "rings",
  work: "calendar",
  eating: "apple",
  training: "barbell",
  inconsistent: "zigzag",
};

export function FrictionStep({ flow }: { flow: CalibrationFlow }) {
  const noteId = useId();
  return (
    <StepFrame
      {...questionFrameProps(flow, "friction")}
      eyebrow="Friction"
      title="What gets"
      accent="in the way?"
      body="Select what's true most days."
    >
      <fieldset className="calibration-fields" disabled={flow.loadState === "loading"}>
        <OptionCards<FrictionContext>
          label="What gets in the way"
          options={frictionOptions}
          pictograms={frictionPictograms}
          chosen={flow.draft.contexts}
          onToggle={(id) => flow.changeDraft((draft) => ({ ...draft, contexts: toggled(draft.contexts, id) }))}
        />
        <div className="friction-note">
          <Pictogram name="plus" size={18} strokeWidth={3} />
          <label htmlFor={noteId} className="visually-hidden">
            In your own words
          </label>
          <input
            id={noteId}
            type="text"
            placeholder="Or, in your own words..."
            value={flow.draft.frictionNote}
            onChange={(event) => {
              const frictionNote = event.target.value;
              flow.changeDraft((draft) => ({ ...draft, frictionNote }));
            }}
          />
        </div>
      </fieldset>
    </StepFrame>
  );
}
