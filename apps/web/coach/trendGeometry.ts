import type { TrendPoint } from "../service/chat";

// Where a trend's points lie in the 240 × 74 drawing and the smooth line through them.

export const CHART_WIDTH = 240;
export const CHART_HEIGHT = 74;
export const INSET_X = 10;
export const INSET_Y = 12;
export const PLOT_WIDTH = CHART_WIDTH - 2 * INSET_X;
export const PLOT_HEIGHT = 50;
export const BASELINE_Y = INSET_Y + PLOT_HEIGHT;

export interface Scale {
  lo: number;
  hi: number;
  span: number;
}

export interface Point {
  x: number;
  y: number;
}

/**
 * The vertical scale: a 0..100 range padded around the values when they all lie in it (scores,
 * percentages); otherwise the same padding rule on the data's own range, so steps or milliseconds stay
 * on the chart.
 */
export function trendScale(values: readonly number[]): Scale {
  const min = Math.min(...values);
  const max = Math.max(...values);
  if (min >= 0 && max <= 100) {
    const lo = Math.max(0, Math.min(min - 5, max - 14));
    const hi = Math.min(100, Math.max(max + 5, min + 14));
    return { lo, hi, span: Math.max(1, hi - lo) };
  }
  const pad = Math.max((max - min) * 0.2, Math.abs(max) * 0.05, 1);
  const lo = min - pad;
  const hi = max + pad;
  return { lo, hi, span: Math.max(1e-9, hi - lo) };
}

export function pointPositions(points: readonly Pick<TrendPoint, "value">[], scale: Scale): Point[] {
  const n = points.length;
  return points.map((point, i) => ({
    x: n === 1 ? INSET_X : INSET_X + (i / (n - 1)) * PLOT_WIDTH,
    y: INSET_Y + ((scale.hi - point.value) / scale.span) * PLOT_HEIGHT,
  }));
}

const round = (value: number) => Number(value.toFixed(2));
const at = (p: Point) => `${round(p.x)} ${round(p.y)}`;

/** A uniform Catmull–Rom spline through the points as cubic Bézier segments; ends repeat their point. */
export function smoothLine(points: readonly Point[]): string {
  if (points.length === 0) return "";
  const parts = [`M${at(points[0]!)}`];
  for (let i = 0; i < points.length - 1; i += 1) {
    const before = points[i - 1] ?? points[i]!;
    const from = points[i]!;
    const to = points[i + 1]!;
    const after = points[i + 2] ?? to;
    const first = { x: from.x + (to.x - before.x) / 6, y: from.y + (to.y - before.y) / 6 };
    const second = { x: to.x - (after.x - from.x) / 6, y: to.y - (after.y - from.y) / 6 };
    parts.push(`C${at(first)} ${at(second)} ${at(to)}`);
  }
  return parts.join(" ");
}

/** The line closed down to the baseline under its last point and back under its first. */
export function areaUnder(points: readonly Point[]): string {
  if (points.length === 0) return "";
  const last = points[points.length - 1]!;
  const first = points[0]!;
  return `${smoothLine(points)} L${round(last.x)} ${BASELINE_Y} L${round(first.x)} ${BASELINE_Y} Z`;
}
