import type { CSSProperties, ReactNode } from "react";
import { classNames } from "./classNames";
import "./kit.css";

export function SectionHeading({
  className,
  style,
  children,
}: {
  className?: string;
  style?: CSSProperties;
  children: ReactNode;
}) {
  return (
    <h2 className={classNames("section-heading", className)} style={style}>
      <span className="section-heading-mark" aria-hidden="true">
        ◇
      </span>
      {children}
    </h2>
  );
}
