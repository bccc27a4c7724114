import type { ReactNode } from "react";
import { Pictogram, type PictogramName } from "./pictograms";
import type { CalibrationStep } from "./steps";

// The frame of the question steps and the save step: rail or progress dashes, titles, action bar.

const railEntries: ReadonlyArray<{ step: CalibrationStep; label: string }> = [
  { step: "focus", label: "Focus" },
  { step: "context", label: "About you" },
  { step: "friction", label: "What gets in the way" },
  { step: "style", label: "Guidance style" },
  { step: "save", label: "Save" },
];

export type FrameAction = { label: string; disabled?: boolean; onPress: () => void };

type StepFrameProps = {
  step: CalibrationStep;
  editing: boolean;
  eyebrow: string;
  title: string;
  accent: string;
  /** The save step sets its accent on a line of its own. */
  accentOnOwnLine?: boolean;
  body?: string;
  back?: (FrameAction & { icon?: PictogramName }) | null;
  next?: FrameAction | null;
  onClose?: () => void;
  children: ReactNode;
};

function Rail({ current }: { current: number }) {
  return (
    <nav className="calibration-rail" aria-label="Calibration steps">
      <p className="calibration-rail-title">◇ Calibration</p>
      <ol>
        {railEntries.map((entry, index) => {
          const state = index < current ? "done" : index === current ? "active" : "waiting";
          return (
            <li key={entry.step} className={`calibration-rail-entry is-${state}`} aria-current={state === "active" ? "step" : undefined}>
              <span className="calibration-rail-dot" aria-hidden="true" />
              {entry.label}
            </li>
          );
        })}
      </ol>
    </nav>
  );
}

export function ProgressDashes({ count, current }: { count: number; current: number }) {
  return (
    <div
      className="calibration-dashes"
      role="progressbar"
      aria-label="Onboarding progress"
      aria-valuemin={1}
      aria-valuemax={count}
      aria-valuenow={current + 1}
      aria-valuetext={`Step ${current + 1} of ${count}`}
    >
      {Array.from({ length: count }, (_, index) => (
        <span key={index} className={index === current ? "is-current" : undefined} />
      ))}
    </div>
  );
}

export function StepFrame({
  step,
  editing,
  eyebrow,
  title,
  accent,
  accentOnOwnLine = false,
  body,
  back,
  next,
  onClose,
  children,
}: StepFrameProps) {
  const position = railEntries.findIndex((entry) => entry.step === step);
  return (
    <div className={`calibration-frame${editing ? " is-editing" : ""}`}>
      {!editing && <Rail current={position} />}
      <div className="calibration-column">
        {!editing && <ProgressDashes count={railEntries.length} current={position} />}
        {editing && onClose && (
          <button type="button" className="calibration-close" aria-label="Cancel and return to profile" onClick={onClose}>
            <Pictogram name="cross" size={18} strokeWidth={3} />
          </button>
        )}
        <header className="calibration-heading">
          <p className="type-eyebrow calibration-eyebrow">
            <span aria-hidden="true">◇ </span>
            {eyebrow}
          </p>
          <h1 className="calibration-title">
            {title}
            {" "}
            {accentOnOwnLine && <br />}
            <em>{accent}</em>
          </h1>
          {body && <p className="calibration-body">{body}</p>}
        </header>
        {children}
      </div>
      {(back || next) && (
        <div className="calibration-actions">
          {back ? (
            <button type="button" className="calibration-back" onClick={back.onPress} disabled={back.disabled}>
              <Pictogram name={back.icon ?? "chevron-left"} size={16} strokeWidth={3} />
              {back.label}
            </button>
          ) : (
            <span />
          )}
          {next && (
            <button type="button" className="calibration-continue" onClick={next.onPress} disabled={next.disabled}>
              {next.label}
            </button>
          )}
        </div>
      )}
    </div>
  );
}
