import { formatMinutes, formatShortDate, parseDateKey } from "../shell/dates";

// Number and date texts shared by the Today panels.

/** Rounded, with commas between groups of three digits: 12,346. */
export function groupedNumber(value: number): string {
  return String(Math.round(value)).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
}

/** "Mon, 06 Jan" from a text whose first ten characters are YYYY-MM-DD; other texts show as they are. */
export function shortDateOf(text: string): string {
  const key = text.slice(0, 10);
  const day = parseDateKey(key);
  return day ? formatShortDate(day) : key;
}

/** Screen-use minutes: "45m", "1h 05m", "2h". */
export const screenMinutes = (minutes: number) => formatMinutes(minutes);

/** "12.3km". */
export const stravaDistance = (metres: number) => `${(metres / 1000).toFixed(1)}km`;

/** "45min", "1h 05min", "2h". */
export const stravaTime = (seconds: number) => formatMinutes(seconds / 60, "min");

/** A number when the value is one, for members that may be absent. */
export const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
