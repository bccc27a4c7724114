import type { ReactNode } from "react";
import { classNames } from "./classNames";
import "./kit.css";

export function Eyebrow({ className, children }: { className?: string; children: ReactNode }) {
  return <span className={classNames("eyebrow", className)}>{children}</span>;
}
