import type { DayKind } from "./journey";

// The journey map's geometry, in drawing units: a path winding down the page, one stop per day.

export const MAP_WIDTH = 600;
const CENTRE_X = 300;
const WAVE = [0, 1, 2, 1, 0, -1, -2, -1];
const WAVE_STEP = 74;
export const TOP_MARGIN = 58;
const ROW_STEP = 80;
/** Below this share of the drawing's height a stop's card hangs below it; lower stops get it above. */
const CARD_BELOW_LIMIT = 0.58;
export const CARD_GAP = 46;
export const CARD_MAX_WIDTH = 420;

export type Point = { x: number; y: number };

export function stopPosition(day: number): Point {
  return { x: CENTRE_X + WAVE[(day - 1) % WAVE.length]! * WAVE_STEP, y: TOP_MARGIN + (day - 1) * ROW_STEP };
}

export function mapHeight(total: number): number {
  return 2 * TOP_MARGIN + ROW_STEP * Math.max(total - 1, 0);
}

/** Half-width of a stop: milestones and the final day keep their square size even on the day itself. */
export function stopRadius(kind: DayKind, isToday: boolean): number {
  if (kind !== "normal") return 27;
  return isToday ? 29 : 22;
}

/** A smooth path through every stop, for the trail the stops sit on. */
export function trailPath(total: number): string {
  let path = "";
  for (let day = 1; day <= total; day += 1) {
    const { x, y } = stopPosition(day);
    if (day === 1) {
      path = `M ${x} ${y}`;
      continue;
    }
    const previous = stopPosition(day - 1);
    const middle = (previous.y + y) / 2;
    path += ` C ${previous.x} ${middle}, ${x} ${middle}, ${x} ${y}`;
  }
  return path;
}

/** Every day drawn as a plain done stop, batched into three paths: their shadows, discs and ticks. */
export function doneStopPaths(days: Iterable<number>): { shadows: string; discs: string; ticks: string } {
  const radius = stopRadius("normal", false);
  const shadows: string[] = [];
  const discs: string[] = [];
  const ticks: string[] = [];
  for (const day of days) {
    const { x, y } = stopPosition(day);
    shadows.push(circlePath(x, y + 5, radius + 1));
    discs.push(circlePath(x, y, radius));
    ticks.push(`M ${x - 6} ${y} l 4 4 l 8 -8`);
  }
  return { shadows: shadows.join(" "), discs: discs.join(" "), ticks: ticks.join(" ") };
}

function circlePath(x: number, y: number, r: number): string {
  return `M ${x - r} ${y} a ${r} ${r} 0 1 0 ${2 * r} 0 a ${r} ${r} 0 1 0 ${-2 * r} 0 Z`;
}

export type CardPlacement = {
  side: "below" | "above";
  /** Offsets in pixels inside the drawn map, whose width is `width`. */
  left: number;
  width: number;
  /** Distance from the map's top (below) or bottom (above) to the card's edge. */
  offset: number;
  pointerX: number;
};

/** Where a stop's card hangs when the map is drawn `width` pixels wide. */
export function cardPlacement(day: number, total: number, width: number): CardPlacement {
  const scale = width / MAP_WIDTH;
  const height = mapHeight(total) * scale;
  const stop = stopPosition(day);
  const cardWidth = Math.min(CARD_MAX_WIDTH, width);
  const left = (width - cardWidth) / 2;
  const below = stop.y <= CARD_BELOW_LIMIT * mapHeight(total);
  const y = stop.y * scale;
  return {
    side: below ? "below" : "above",
    left,
    width: cardWidth,
    offset: below ? y + CARD_GAP : height - y + CARD_GAP,
    pointerX: stop.x * scale - left,
  };
}
