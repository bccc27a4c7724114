import { classNames } from "./classNames";

const RAY_TURNS = Array.from({ length: 8 }, (_, k) => (k / 8) * 2 * Math.PI);

// The small relative of the ring emblem for navigation, drawn in the current text colour.
export function BrandMark({ size = 22, className }: { size?: number; className?: string }) {
  return (
    <svg
      className={classNames("brand-mark", className)}
      width={size}
      height={size}
      viewBox="0 0 22 22"
      aria-hidden="true"
      focusable="false"
    >
      <circle cx={11} cy={11} r={9.5} fill="none" stroke="currentColor" strokeWidth={1.2} />
      <g stroke="currentColor" strokeWidth={0.6} strokeLinecap="round" opacity={0.55}>
        {RAY_TURNS.map((angle) => (
          <line
            key={angle}
            x1={11 + 3.5 * Math.cos(angle)}
            y1={11 + 3.5 * Math.sin(angle)}
            x2={11 + 8.8 * Math.cos(angle)}
            y2={11 + 8.8 * Math.sin(angle)}
          />
        ))}
      </g>
      <circle cx={11} cy={11} r={3} fill="currentColor" />
    </svg>
  );
}
