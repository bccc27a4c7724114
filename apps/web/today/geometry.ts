// Geometry of the Today charts: the half-dial, the sleep ring and the VO₂ sparkline.

export type Point = { x: number; y: number };

export const DIAL = { width: 320, height: 188, cx: 160, cy: 158, radius: 138 } as const;

const clampPercent = (value: number) => Math.min(100, Math.max(0, value));
const round2 = (value: number) => Math.round(value * 100) / 100;

/** Where a value of 0..100 sits on the dial (clamped): 0 at the left end, 50 at the top, 100 at the right. */
export function dialPoint(value: number, radius: number = DIAL.radius): Point {
  const angle = Math.PI - (Math.PI * clampPercent(value)) / 100;
  return { x: round2(DIAL.cx + radius * Math.cos(angle)), y: round2(DIAL.cy - radius * Math.sin(angle)) };
}

/** An arc on the dial's circle from value `from` clockwise over the top to value `to`. */
export function dialArc(from: number, to: number): string {
  const start = dialPoint(from);
  const end = dialPoint(to);
  return `M ${start.x} ${start.y} A ${DIAL.radius} ${DIAL.radius} 0 0 1 ${end.x} ${end.y}`;
}

export const RING = { size: 144, width: 12, radius: 66 } as const;
export const RING_CIRCUMFERENCE = 2 * Math.PI * RING.radius;

export type RingArc<K> = { key: K; length: number; offset: number };

/** Each phase above 0 as a stretch of the ring's circumference, in order, the first starting at the top. */
export function ringArcs<K>(phases: { key: K; seconds: number }[]): RingArc<K>[] {
  const total = phases.reduce((sum, phase) => sum + phase.seconds, 0);
  if (total <= 0) return [];
  let start = 0;
  return phases.flatMap(({ key, seconds }) => {
    if (seconds <= 0) return [];
    const length = (seconds / total) * RING_CIRCUMFERENCE;
    const arc = { key, length, offset: start };
    start += length;
    return [arc];
  });
}

export const SPARKLINE = { width: 160, height: 44, inset: 6, base: 38, rise: 32 } as const;

/** Points, line and filled area of a sparkline (oldest value first); a flat series lies on the base line. */
export function sparkline(values: number[]): { points: Point[]; line: string; area: string } {
  const lowest = Math.min(...values);
  const range = Math.max(Math.max(...values) - lowest, 1);
  const span = SPARKLINE.width - 2 * SPARKLINE.inset;
  const points = values.map((value, i) => ({
    x: round2(SPARKLINE.inset + (values.length > 1 ? i / (values.length - 1) : 0) * span),
    y: round2(SPARKLINE.base - ((value - lowest) / range) * SPARKLINE.rise),
  }));
  const line = points.map(({ x, y }, i) => `${i === 0 ? "M" : "L"} ${x} ${y}`).join(" ");
  const area = `M ${SPARKLINE.inset} ${SPARKLINE.base} ${points.map(({ x, y }) => `L ${x} ${y}`).join(" ")} L ${SPARKLINE.width - SPARKLINE.inset} ${SPARKLINE.base} Z`;
  return { points, line, area };
}
