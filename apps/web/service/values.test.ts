import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { z } from "zod";
import {
  calendarDate,
  dateOfBirth,
  dateTime,
  ianaTimeZone,
  localTime,
  text,
  uuid,
  weekday,
} from "./values";

function verdict(schema: z.ZodType, value: unknown): true | string {
  const result = schema.safeParse(value);
  return result.success ? true : (result.error.issues[0]?.message ?? "failed");
}

describe.each<[string, z.ZodType, [unknown, boolean][]]>([
  [
    "uuid",
    uuid,
    [
      ["5c1e7a92-3f4b-4d8e-a1c6-9b2f0e7d3a51", true],
      ["5C1E7A92-3F4B-1D8E-B1C6-9B2F0E7D3A51", true],
      ["5c1e7a92-3f4b-8d8e-91c6-9b2f0e7d3a51", true],
      ["00000000-0000-0000-0000-000000000000", true],
      ["ffffffff-ffff-ffff-ffff-ffffffffffff", true],
      ["5c1e7a92-3f4b-0d8e-a1c6-9b2f0e7d3a51", false],
      ["5c1e7a92-3f4b-9d8e-a1c6-9b2f0e7d3a51", false],
      ["5c1e7a92-3f4b-4d8e-c1c6-9b2f0e7d3a51", false],
      ["5c1e7a923f4b4d8ea1c69b2f0e7d3a51", false],
      ["{5c1e7a92-3f4b-4d8e-a1c6-9b2f0e7d3a51}", false],
    ],
  ],
  [
    "date-time",
    dateTime,
    [
      ["2025-01-06T07:30Z", true],
      ["2025-01-06T07:30:00Z", true],
      ["2025-01-06T07:30:00.123456Z", true],
      ["2024-02-29T23:59:59Z", true],
      ["2025-02-29T07:30:00Z", false],
      ["2025-04-31T07:30:00Z", false],
      ["2025-01-06T24:00:00Z", false],
      ["2025-01-06T07:30:00+02:00", false],
      ["2025-01-06T07:30:00", false],
      ["2025-01-06 07:30:00Z", false],
      ["2025-01-06T07:30:00.Z", false],
      ["2025-01-06", false],
    ],
  ],
  [
    "calendar date",
    calendarDate,
    [
      ["2025-01-06", true],
      ["2024-02-29", true],
      ["2025-02-30", false],
      ["2025-13-01", false],
      ["2025-1-6", false],
    ],
  ],
  [
    "local time",
    localTime,
    [
      ["07:30", true],
      ["23:45", true],
      ["00:00", true],
      ["24:00", false],
      ["7:30", false],
      ["07:60", false],
      ["07:30:00", false],
    ],
  ],
  [
    "IANA time zone",
    ianaTimeZone,
    [
      ["Europe/Madrid", true],
      ["UTC", true],
      ["America/Argentina/Buenos_Aires", true],
      ["Mars/Olympus_Mons", false],
      ["", false],
      [`Europe/${"x".repeat(100)}`, false],
    ],
  ],
  [
    "weekday",
    weekday,
    [
      [0, true],
      [6, true],
      [7, false],
      [-1, false],
      [1.5, false],
    ],
  ],
  [
    "text of 1 to 3 UTF-16 code units",
    text(1, 3),
    [
      ["a", true],
      ["abc", true],
      ["", false],
      ["abcd", false],
      ["😀", true],
      ["😀😀", false],
      ["é😀", true],
    ],
  ],
])("%s", (_name, schema, cases) => {
  it.each(cases)("%j passes: %s", (value, passes) => {
    expect(schema.safeParse(value).success).toBe(passes);
  });
});

describe("date of birth", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date("2025-06-15T12:00:00Z"));
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const tooYoungOrOld = "Must be a valid date of birth (age 13–120).";
  it.each<[string, string, true | string]>([
    ["an adult", "1990-04-12", true],
    ["13 years and one day back", "2012-06-14", true],
    ["120 years back, to the day", "1905-06-16", true],
    ["twelve years back", "2013-06-15", tooYoungOrOld],
    ["tomorrow", "2025-06-16", tooYoungOrOld],
    ["more than 120 years back", "1905-06-14", tooYoungOrOld],
    ["month 13", "2000-13-01", tooYoungOrOld],
    ["the thirtieth of February", "2000-02-30", tooYoungOrOld],
    ["day first", "13-01-2000", "Expected YYYY-MM-DD."],
    ["with a time", "2000-01-13T00:00:00Z", "Expected YYYY-MM-DD."],
  ])("%s (%s)", (_case, value, expected) => {
    expect(verdict(dateOfBirth, value)).toBe(expected);
  });

  it("can still fail on the 13th birthday itself, counting 365.25 days a year", () => {
    vi.setSystemTime(new Date("2025-06-15T05:00:00Z"));
    expect(verdict(dateOfBirth, "2012-06-15")).toBe(tooYoungOrOld);
    vi.setSystemTime(new Date("2025-06-15T07:00:00Z"));
    expect(verdict(dateOfBirth, "2012-06-15")).toBe(true);
  });
});
