import { Link } from "react-router";
import type { CalibrationFlow } from "./useCalibrationFlow";
import { RingEmblem } from "../shell/kit";

export function ArrivalStep({ flow }: { flow: CalibrationFlow }) {
  return (
    <div className="arrival">
      <div className="arrival-dashes" aria-hidden="true">
        {Array.from({ length: 6 }, (_, index) => (
          <span key={index} className={index === 0 ? "is-current" : undefined} />
        ))}
      </div>
      <div className="arrival-emblem motion-arrival-breath" aria-hidden="true">
        <RingEmblem stroke="var(--color-jade-deep)" />
      </div>
      <div className="arrival-content motion-arrival-fade">
        <p className="type-eyebrow calibration-eyebrow">
          <span aria-hidden="true">◇ </span>Calibration
        </p>
        <h1 className="arrival-title">
          Set your first{" "}
          <br />
          <em>health goal.</em>
        </h1>
        <p className="arrival-text">I’ll ask what matters, what gets in the way, and which data sources can help.</p>
        <button
          type="button"
          className="button button-jade arrival-begin"
          disabled={flow.loadState === "loading"}
          onClick={() => void flow.begin()}
        >
          Begin calibration <span aria-hidden="true">→</span>
        </button>
        <p className="arrival-note">Takes about three minutes.</p>
        <p className="arrival-sign-in">
          Already have an account? <Link to="/login">Sign in</Link>
        </p>
      </div>
    </div>
  );
}
