import { z } from "zod";

// Value rules shared by every wire record. zod's own string length counts code points and its ISO
// date-time refuses times without seconds, so the service's rules are written here once.

const UUID_PATTERN =
  /^(?:[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}|0{8}-0{4}-0{4}-0{4}-0{12}|f{8}-f{4}-f{4}-f{4}-f{12})$/i;
const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;
const DATE_TIME_PATTERN =
  /^(\d{4})-(\d{2})-(\d{2})T(?:[01]\d|2[0-3]):[0-5]\d(?::[0-5]\d(?:\.\d+)?)?Z$/;
const LOCAL_TIME_PATTERN = /^(?:[01]\d|2[0-3]):[0-5]\d$/;

const DAY_MS = 24 * 60 * 60 * 1000;
const YEAR_MS = 365.25 * DAY_MS;
const YOUNGEST_AGE = 13;
const OLDEST_AGE = 120;

export const DATE_OF_BIRTH_FORMAT_MESSAGE = "Expected YYYY-MM-DD.";
export const DATE_OF_BIRTH_AGE_MESSAGE = "Must be a valid date of birth (age 13–120).";
export const LOCAL_TIME_MESSAGE = "Expected HH:mm local time.";
export const TIME_ZONE_MESSAGE = "Expected a valid IANA timezone.";

/** Midnight UTC of a YYYY-MM-DD date, or null when the text names no day of the calendar. */
export function calendarDateStart(text: string): number | null {
  const parts = DATE_PATTERN.exec(text);
  return parts ? dayStart(Number(parts[1]), Number(parts[2]), Number(parts[3])) : null;
}

function dayStart(year: number, month: number, day: number): number | null {
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  const exists =
    date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
  return exists ? date.getTime() : null;
}

function isDateTime(text: string): boolean {
  const parts = DATE_TIME_PATTERN.exec(text);
  return parts !== null && dayStart(Number(parts[1]), Number(parts[2]), Number(parts[3])) !== null;
}

/** Age in years (365.25 days each) at `now` of someone born at midnight UTC of `dob`. */
export function ageInYears(dob: string, now: number = Date.now()): number | null {
  const born = calendarDateStart(dob);
  return born === null ? null : (now - born) / YEAR_MS;
}

export function isKnownTimeZone(name: string): boolean {
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: name });
    return true;
  } catch {
    return false;
  }
}

/** A string whose length, counted in UTF-16 code units, lies between `min` and `max`. */
export function text(min: number, max: number) {
  return z
    .string()
    .refine((value) => value.length >= min && value.length <= max, {
      message: `Expected ${min} to ${max} characters.`,
    });
}

export const uuid = z.string().regex(UUID_PATTERN, "Expected a UUID.");

/** ISO 8601 in UTC ending in "Z"; seconds and their fraction may be left out; the day must exist. */
export const dateTime = z
  .string()
  .refine(isDateTime, { message: "Expected an ISO 8601 UTC date-time ending in Z." });

/** A YYYY-MM-DD date that exists in the calendar. */
export const calendarDate = z
  .string()
  .refine((value) => calendarDateStart(value) !== null, { message: "Expected an existing YYYY-MM-DD date." });

export const dateOfBirth = z.string().superRefine((value, context) => {
  if (!DATE_PATTERN.test(value)) {
    context.addIssue({ code: "custom", message: DATE_OF_BIRTH_FORMAT_MESSAGE });
    return;
  }
  const age = ageInYears(value);
  if (age === null || age < YOUNGEST_AGE || age > OLDEST_AGE) {
    context.addIssue({ code: "custom", message: DATE_OF_BIRTH_AGE_MESSAGE });
  }
});

export const localTime = z.string().regex(LOCAL_TIME_PATTERN, LOCAL_TIME_MESSAGE);

export const ianaTimeZone = z
  .string()
  .refine((value) => value.length >= 1 && value.length <= 100 && isKnownTimeZone(value), {
    message: TIME_ZONE_MESSAGE,
  });

export const email = z.email();

/** 0 is Sunday. */
export const weekday = z.number().int().min(0).max(6);

export const nonNegative = z.number().min(0);

export const count = z.number().int().min(0);
