import type { CSSProperties } from "react";
import { classNames } from "./classNames";
import "./kit.css";

type RingEmblemProps = {
  stroke?: string;
  centerFill?: string;
  striationOpacity?: number;
  ringOpacity?: number;
  className?: string;
  style?: CSSProperties;
};

const CENTER = 50;
const INNER_RADIUS = 9;
const OUTER_RADIUS = 47;
const STRIATION_COUNT = 72;
// Striations start just outside the inner ring and end half a unit inside the outer one.
const STRIATION_FROM = 9.5;
const STRIATION_TO = 46.5;

function pointAt(radius: number, turn: number): { x: number; y: number } {
  const angle = turn * 2 * Math.PI;
  return { x: CENTER + radius * Math.cos(angle), y: CENTER + radius * Math.sin(angle) };
}

const striations = Array.from({ length: STRIATION_COUNT }, (_, k) => {
  const from = pointAt(STRIATION_FROM, k / STRIATION_COUNT);
  const to = pointAt(STRIATION_TO, k / STRIATION_COUNT);
  return `M${from.x.toFixed(3)} ${from.y.toFixed(3)}L${to.x.toFixed(3)} ${to.y.toFixed(3)}`;
}).join("");

// The brand's drawn motif: radial striations between three concentric rings.
export function RingEmblem({
  stroke = "var(--color-jade)",
  centerFill,
  striationOpacity = 0.85,
  ringOpacity = 1,
  className,
  style,
}: RingEmblemProps) {
  return (
    <svg
      className={classNames("ring-emblem", className)}
      style={{ overflow: "visible", ...style }}
      viewBox="0 0 100 100"
      preserveAspectRatio="xMidYMid meet"
      aria-hidden="true"
      focusable="false"
      data-testid="ring-emblem"
    >
      <path d={striations} stroke={stroke} strokeWidth={0.07} strokeLinecap="round" opacity={striationOpacity} />
      <g stroke={stroke} strokeWidth={0.12} opacity={ringOpacity}>
        <circle cx={CENTER} cy={CENTER} r={INNER_RADIUS} fill={centerFill ?? "none"} />
        <circle cx={CENTER} cy={CENTER} r={(INNER_RADIUS + OUTER_RADIUS) / 2} fill="none" />
        <circle cx={CENTER} cy={CENTER} r={OUTER_RADIUS} fill="none" />
      </g>
    </svg>
  );
}
