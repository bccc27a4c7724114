import { checkInOptions, proactivityOptions, toneOptions } from "./options";
import { questionFrameProps } from "./questionFrame";
import { StepFrame } from "./StepFrame";
import type { CalibrationFlow } from "./useCalibrationFlow";
import { SegmentedControl } from "../shell/kit";

export function StyleStep({ flow }: { flow: CalibrationFlow }) {
  const { draft, changeDraft } = flow;
  const chosenIndex = proactivityOptions.findIndex((option) => option.id === draft.proactivity);
  return (
    <StepFrame
      {...questionFrameProps(flow, "style")}
      eyebrow="Guidance style"
      title="How loud"
      accent="should I be?"
      body="Pick how direct Kova should be, when it checks in, and how much context it should give."
    >
      <fieldset className="calibration-fields" disabled={flow.loadState === "loading"}>
        <div className="proactivity">
          <div className="proactivity-track" aria-hidden="true">
            <span
              className="proactivity-marker"
              style={{ top: `${((chosenIndex + 0.5) / proactivityOptions.length) * 100}%` }}
            />
          </div>
          <div className="proactivity-options" role="group" aria-label="How proactive">
            {proactivityOptions.map((option) => (
              <button
                key={option.id}
                type="button"
                className="proactivity-option"
                aria-pressed={option.id === draft.proactivity}
                onClick={() => changeDraft((current) => ({ ...current, proactivity: option.id }))}
              >
                <span className="proactivity-title">{option.title}</span>
                <span className="proactivity-line">{option.line}</span>
              </button>
            ))}
          </div>
        </div>
        <div className="style-segments">
          <SegmentedControl
            label="Check in"
            options={checkInOptions}
            value={draft.checkIn}
            onChange={(checkIn) => changeDraft((current) => ({ ...current, checkIn }))}
          />
          <SegmentedControl
            label="Tone"
            options={toneOptions}
            value={draft.tone}
            onChange={(tone) => changeDraft((current) => ({ ...current, tone }))}
          />
        </div>
      </fieldset>
    </StepFrame>
  );
}
