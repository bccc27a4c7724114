import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { answersOf, CalibrationSummary, calibrationEditPath, summaryRowStep } from "../calibration";
import { getCalibration, type Calibration } from "../service/calibration";
import { Spinner } from "../shell/kit";
import { useLatestRun } from "./useLatestRun";

const LOAD_ERROR = "Could not load your preferences right now.";

// What the coach knows from the calibration, each row one step away from being changed.
export function PersonalInfo() {
  const [calibration, setCalibration] = useState<Calibration | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const navigate = useNavigate();
  const beginRun = useLatestRun();

  useEffect(() => {
    const run = beginRun();
    getCalibration(run.signal)
      .then(
        (loaded) => {
          if (run.isCurrent()) setCalibration(loaded);
        },
        (failure: unknown) => {
          if (!run.isCurrent()) return;
          console.warn("Failed to load calibration", failure);
          setError(LOAD_ERROR);
        },
      )
      .finally(() => {
        if (run.isCurrent()) setLoading(false);
      });
  }, [beginRun]);

  if (loading) {
    return (
      <div className="personal-info-loading">
        <Spinner />
      </div>
    );
  }
  if (error || !calibration) {
    return (
      <p className="profile-error personal-info-error" role="alert">
        {error ?? LOAD_ERROR}
      </p>
    );
  }
  return (
    <CalibrationSummary
      title="Personal info"
      className="personal-info"
      answers={answersOf(calibration)}
      edit={{ onEdit: (row) => void navigate(calibrationEditPath(summaryRowStep[row.id])) }}
    />
  );
}
