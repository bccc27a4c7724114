import type { SleepWindow } from "../service/calibration";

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

/** Minutes after midnight of an "HH:mm" time. */
export function clockMinutes(localTime: string): number {
  const [hours, minutes] = localTime.split(":").map(Number);
  return (hours ?? 0) * 60 + (minutes ?? 0);
}

/** "HH:mm" of minutes after midnight. */
export function localTimeText(clock: number): string {
  const minutes = modulo(clock, DAY);
  return `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
}

export type AxisWindow = { start: number; end: number };

/** A stored window on the axis; an end at or before the start is the next morning. */
export function windowOnAxis(window: SleepWindow): AxisWindow {
  const start = clockToAxis(clockMinutes(window.startLocalTime));
  const end = clockToAxis(clockMinutes(window.endLocalTime));
  return { start, end: end <= start ? end + DAY : end };
}

/** The stored window of two handle positions. */
export function sleepWindowOf({ start, end }: AxisWindow): SleepWindow {
  return {
    startLocalTime: localTimeText(axisToClock(start)),
    endLocalTime: localTimeText(axisToClock(end)),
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
