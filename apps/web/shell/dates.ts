// Dates and times as the views show them. Calendar days are local days of the device's clock, and every
// name is fixed English so that texts never depend on the platform's locale data.

export const MONTH_NAMES = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
] as const;
export const MONTH_SHORT_NAMES = MONTH_NAMES.map((name) => name.slice(0, 3));
/** Indexed like `Date.getDay()`: Sunday first. */
export const WEEKDAY_NAMES = [
  "Sunday",
  "Monday",
  "Tuesday",
  "Wednesday",
  "Thursday",
  "Friday",
  "Saturday",
] as const;
export const WEEKDAY_SHORT_NAMES = WEEKDAY_NAMES.map((name) => name.slice(0, 3));

const DATE_KEY_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;
const DATE_TIME_PATTERN =
  /^(\d{4}-\d{2}-\d{2})T(?:[01]\d|2[0-3]):[0-5]\d(?::[0-5]\d(?:\.\d+)?)?(?:Z|[+-](?:[01]\d|2[0-3]):[0-5]\d)$/;
const CLOCK_PATTERN = /^([01]\d|2[0-3]):([0-5]\d)$/;
const MINUTES_PER_DAY = 24 * 60;
const DAY_MS = MINUTES_PER_DAY * 60 * 1000;

const twoDigits = (value: number) => String(value).padStart(2, "0");

/** The YYYY-MM-DD key of the local calendar day that `at` falls on. */
export function localDateKey(at: Date = new Date()): string {
  return `${String(at.getFullYear()).padStart(4, "0")}-${twoDigits(at.getMonth() + 1)}-${twoDigits(at.getDate())}`;
}

/** The start of the local day named by a YYYY-MM-DD key, or null when the key names no day of the calendar. */
export function parseDateKey(key: string): Date | null {
  const parts = DATE_KEY_PATTERN.exec(key);
  if (!parts) return null;
  const [year, month, day] = [Number(parts[1]), Number(parts[2]), Number(parts[3])];
  const date = new Date(2000, 0, 1);
  // setFullYear, unlike the constructor, keeps years below 100 as they are.
  date.setFullYear(year, month - 1, day);
  const exists = date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day;
  return exists ? date : null;
}

/** The start of the local day that `at` falls on. */
export function startOfLocalDay(at: Date): Date {
  const day = new Date(at.getTime());
  day.setHours(0, 0, 0, 0);
  return day;
}

/** The start of the local day `days` calendar days after the day of `at` (a day is 23 or 25 hours across a clock change). */
export function addLocalDays(at: Date, days: number): Date {
  const day = startOfLocalDay(at);
  day.setDate(day.getDate() + days);
  return day;
}

/** Calendar days from the local day of `from` to the local day of `to` (negative when `to` is earlier). */
export function localDaysBetween(from: Date, to: Date): number {
  const dayNumber = (at: Date) => Date.UTC(at.getFullYear(), at.getMonth(), at.getDate()) / DAY_MS;
  return dayNumber(to) - dayNumber(from);
}

/** The moment the local clock reads `minutes` after midnight on the local day of `day`. */
export function atLocalClock(day: Date, minutes: number): Date {
  const at = startOfLocalDay(day);
  at.setHours(Math.floor(minutes / 60), minutes % 60, 0, 0);
  return at;
}

/** Milliseconds from `at` to the next local midnight. */
export function msUntilLocalMidnight(at: Date = new Date()): number {
  return addLocalDays(at, 1).getTime() - at.getTime();
}

/** An ISO 8601 date-time with a zone ("Z" or an offset) on a day that exists, or null. */
export function parseDateTime(text: string): Date | null {
  const parts = DATE_TIME_PATTERN.exec(text);
  if (!parts || parseDateKey(parts[1] ?? "") === null) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Local 24-hour time with two-digit hours and minutes: "07:05". */
export function formatClock(at: Date): string {
  return `${twoDigits(at.getHours())}:${twoDigits(at.getMinutes())}`;
}

/** Local 12-hour time as US English writes it: "7:05 AM", "12:30 PM". */
export function formatClock12(at: Date): string {
  const hours = at.getHours();
  return `${hours % 12 === 0 ? 12 : hours % 12}:${twoDigits(at.getMinutes())} ${hours < 12 ? "AM" : "PM"}`;
}

/** Minutes after midnight of an "HH:MM" text, or null when it is not one. */
export function parseClock(text: string): number | null {
  const parts = CLOCK_PATTERN.exec(text);
  return parts ? Number(parts[1]) * 60 + Number(parts[2]) : null;
}

/** "HH:MM" of a number of minutes after midnight, wrapped into one day (1530 → "01:30"). */
export function clockOfMinutes(minutes: number): string {
  const wrapped = ((Math.round(minutes) % MINUTES_PER_DAY) + MINUTES_PER_DAY) % MINUTES_PER_DAY;
  return `${twoDigits(Math.floor(wrapped / 60))}:${twoDigits(wrapped % 60)}`;
}

/** "23:30-01:30" for a start and a length in minutes; a start that is not "HH:MM" also stands for the end. */
export function clockWindow(start: string, minutes: number): string {
  const startMinutes = parseClock(start);
  const end = startMinutes === null ? start : clockOfMinutes(startMinutes + minutes);
  return `${start}-${end}`;
}

/** "Monday, January 6" (callers capitalise where they show it in capitals). */
export function formatLongDate(day: Date, separator = ", "): string {
  return `${WEEKDAY_NAMES[day.getDay()]}${separator}${MONTH_NAMES[day.getMonth()]} ${day.getDate()}`;
}

/** "Mon, 06 Jan". */
export function formatShortDate(day: Date): string {
  return `${WEEKDAY_SHORT_NAMES[day.getDay()]}, ${twoDigits(day.getDate())} ${MONTH_SHORT_NAMES[day.getMonth()]}`;
}

/** Whole hours and two-digit minutes, or minutes alone under an hour: 45 → "45m", 425 → "7h 05m", 480 → "8h". */
export function formatMinutes(minutes: number, unit = "m"): string {
  const total = Math.round(minutes);
  if (total < 60) return `${total}${unit}`;
  const hours = Math.floor(total / 60);
  const rest = total % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${twoDigits(rest)}${unit}`;
}

/** A length in seconds as {@link formatMinutes}: 25500 → "7h 05m". */
export function formatDuration(seconds: number): string {
  return formatMinutes(seconds / 60);
}

/** Minutes to the second: "1h 05m" from an hour on, else "42m 07s". */
export function formatMinutesSeconds(minutes: number): string {
  const seconds = Math.round(minutes * 60);
  const hours = Math.floor(seconds / 3600);
  const rest = Math.floor((seconds % 3600) / 60);
  return hours > 0 ? `${hours}h ${twoDigits(rest)}m` : `${rest}m ${twoDigits(seconds % 60)}s`;
}

/** Time left until a moment, rounded to whole minutes: "45m" or "2h 05m"; null when it is not ahead. */
export function formatCountdown(from: Date, to: Date): string | null {
  const minutes = Math.round((to.getTime() - from.getTime()) / 60000);
  if (minutes <= 0) return null;
  return minutes < 60 ? `${minutes}m` : `${Math.floor(minutes / 60)}h ${twoDigits(minutes % 60)}m`;
}

/** Minutes per kilometre to the second, "5:07/km"; null without a distance or a duration. */
export function formatPace(kilometres: number, minutes: number): string | null {
  if (!(kilometres > 0) || minutes === 0 || !Number.isFinite(minutes)) return null;
  const seconds = Math.round((minutes / kilometres) * 60);
  return `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}/km`;
}

/** A number rounded to `decimals`, with "+" when the rounded value is above 0 and "-" when below (never "-0.0"). */
export function formatSigned(value: number, decimals = 0): string {
  const scale = 10 ** decimals;
  // Rounding the scaled value sends halves upward, as -2.5 → -2 and 2.5 → 3.
  const rounded = Math.round(value * scale) / scale;
  const sign = rounded > 0 ? "+" : rounded < 0 ? "-" : "";
  return `${sign}${Math.abs(rounded).toFixed(decimals)}`;
}
