import type { ReactNode } from "react";
import { classNames } from "./classNames";
import "./kit.css";

export type ChipTone = "default" | "accent" | "good" | "warn" | "bad";

export function Chip({ tone = "default", className, children }: { tone?: ChipTone; className?: string; children: ReactNode }) {
  return <span className={classNames("chip", `chip-${tone}`, className)}>{children}</span>;
}
