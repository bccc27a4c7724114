import { useId } from "react";
import { DIAL, dialArc, dialPoint } from "./geometry";

export type DialMarker = { value: number; label: string; faint?: boolean };
export type DialSegment = { from: number; to: number; colour: string };

const TICKS = Array.from({ length: 11 }, (_, i) => i * 10);

/** A semicircular gauge for 0..100 with optional segments, fill arc and labelled markers. */
export function HalfDial({
  value,
  colour,
  fill = false,
  segments = [],
  markers = [],
}: {
  value: number;
  colour: string;
  fill?: boolean;
  segments?: DialSegment[];
  markers?: DialMarker[];
}) {
  const haloId = useId();
  const dot = dialPoint(value);
  return (
    <svg className="half-dial" viewBox={`0 0 ${DIAL.width} ${DIAL.height}`} aria-hidden="true" overflow="visible">
      <defs>
        <radialGradient id={haloId}>
          <stop offset="0%" stopColor={colour} stopOpacity={0.45} />
          <stop offset="60%" stopColor={colour} stopOpacity={0.12} />
          <stop offset="100%" stopColor={colour} stopOpacity={0} />
        </radialGradient>
      </defs>
      <path
        d={dialArc(0, 100)}
        fill="none"
        stroke="rgba(20,70,59,0.10)"
        strokeWidth={4}
        strokeLinecap="round"
      />
      {segments.map((segment) => (
        <path key={segment.from} d={dialArc(segment.from, segment.to)} fill="none" stroke={segment.colour} strokeWidth={6} strokeLinecap="butt" />
      ))}
      {fill ? (
        <path d={dialArc(0, value)} fill="none" stroke={colour} strokeWidth={5} strokeLinecap="round" opacity={0.62} />
      ) : null}
      {TICKS.map((tick) => {
        const inner = dialPoint(tick, 132);
        const outer = dialPoint(tick, 142);
        return (
          <line
            key={tick}
            x1={inner.x}
            y1={inner.y}
            x2={outer.x}
            y2={outer.y}
            stroke="rgba(20,70,59,0.18)"
            strokeWidth={tick % 50 === 0 ? 1 : 0.5}
            strokeLinecap="round"
          />
        );
      })}
      {markers.map((marker) => {
        const point = dialPoint(marker.value);
        return (
          <g key={marker.label} className="half-dial-marker" opacity={marker.faint ? 0.45 : 0.85}>
            <circle cx={point.x} cy={point.y} r={4} fill="var(--color-ink-soft)" fillOpacity={0.55} />
            <text x={point.x} y={point.y + 22} textAnchor="middle">
              {marker.label}
            </text>
          </g>
        );
      })}
      <circle cx={dot.x} cy={dot.y} r={22} fill={`url(#${haloId})`} />
      <circle className="half-dial-dot" cx={dot.x} cy={dot.y} r={6} fill={colour} stroke="rgba(255,255,255,0.7)" strokeWidth={1.5} />
    </svg>
  );
}
