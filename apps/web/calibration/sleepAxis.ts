import type { SleepWindow } from "../service/calibration";
import { clockOfMinutes, parseClock } from "../shell/dates";

// The sleep slider's axis: minutes counted from 12:00 noon, so a night's window never wraps.

export const AXIS_LENGTH = 1440;
export const AXIS_STEP = 15;
const NOON = 720;
const DAY = 1440;

function modulo(value: number, divisor: number): number {
  return ((value % divisor) + divisor) % divisor;
}

export function clockToAxis(clockMinutes: number): number {
  return modulo(clockMinutes - NOON, DAY);
}

export function axisToClock(axis: number): number {
  return modulo(axis + NOON, DAY);
}

export type AxisWindow = { start: number; end: number };

/** A stored window on the axis; an end at or before the start is the next morning. */
export function windowOnAxis(window: SleepWindow): AxisWindow {
  // Stored times are validated as HH:mm, so the fallback never applies.
  const start = clockToAxis(parseClock(window.startLocalTime) ?? 0);
  const end = clockToAxis(parseClock(window.endLocalTime) ?? 0);
  return { start, end: end <= start ? end + DAY : end };
}

/** The stored window of two handle positions. */
export function sleepWindowOf({ start, end }: AxisWindow): SleepWindow {
  return {
    startLocalTime: clockOfMinutes(axisToClock(start)),
    endLocalTime: clockOfMinutes(axisToClock(end)),
    anchor: "wake_day",
  };
}

/** 11:00 PM for axis 660, 12:00 AM for 720, 12:00 PM for 0. */
export function twelveHourText(axis: number): string {
  const clock = axisToClock(axis);
  const hour = Math.floor(clock / 60);
  const shown = hour === 0 ? 12 : hour > 12 ? hour - 12 : hour;
  return `${shown}:${String(clock % 60).padStart(2, "0")} ${hour < 12 ? "AM" : "PM"}`;
}

/** 8h, or 7h 45m. */
export function windowLengthText({ start, end }: AxisWindow): string {
  const minutes = Math.max(0, end - start);
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`;
}
