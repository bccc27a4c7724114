import type { ReactNode } from "react";
import { classNames } from "./classNames";
import "./kit.css";

type StatProps = {
  value: ReactNode;
  label?: ReactNode;
  size?: "sm" | "md" | "lg" | "hero";
  tone?: "primary" | "accent" | "secondary";
  align?: "start" | "end" | "center";
  className?: string;
};

export function Stat({ value, label, size = "md", tone = "primary", align = "start", className }: StatProps) {
  return (
    <div className={classNames("stat", `stat-${size}`, `stat-${tone}`, `stat-align-${align}`, className)}>
      <div className="stat-value">{value}</div>
      {label ? <div className="stat-label">{label}</div> : null}
    </div>
  );
}
