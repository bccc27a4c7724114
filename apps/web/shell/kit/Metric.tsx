import type { ReactNode } from "react";
import { classNames } from "./classNames";
import "./kit.css";

// A value with its unit; an absent value draws nothing at all.
export function Metric({
  value,
  unit,
  className,
}: {
  value: ReactNode | null | undefined;
  unit?: string;
  className?: string;
}) {
  if (value === null || value === undefined || value === "") {
    return null;
  }
  return (
    <span className={classNames("metric", className)}>
      <span className="metric-value">{value}</span>
      {unit ? <span className="metric-unit">{unit}</span> : null}
    </span>
  );
}
