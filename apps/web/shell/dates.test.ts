import { describe, expect, it, vi } from "vitest";
import {
  addLocalDays,
  clockWindow,
  formatClock,
  formatCountdown,
  formatDuration,
  formatLongDate,
  formatMinutes,
  formatMinutesSeconds,
  formatPace,
  formatShortDate,
  formatSigned,
  localDateKey,
  localDaysBetween,
  msUntilLocalMidnight,
  parseClock,
  parseDateKey,
  parseDateTime,
} from "./dates";
import { inZone } from "./testing/zones";

const HOUR = 60 * 60 * 1000;

// Each zone's spring clock change in 2026 (London and Los Angeles) or, for Kiritimati (UTC+14, no change),
// the hours where its calendar is a day ahead of UTC.
describe.each([
  {
    zone: "Pacific/Kiritimati",
    instant: "2026-03-08T10:30:00Z",
    localDay: "2026-03-09",
    springDay: "2026-03-09",
    springHours: 24,
  },
  {
    zone: "America/Los_Angeles",
    instant: "2026-03-08T10:30:00Z",
    localDay: "2026-03-08",
    springDay: "2026-03-08",
    springHours: 23,
  },
  {
    zone: "Europe/London",
    instant: "2026-03-29T00:30:00Z",
    localDay: "2026-03-29",
    springDay: "2026-03-29",
    springHours: 23,
  },
])("in $zone", ({ zone, instant, localDay, springDay, springHours }) => {
  inZone(zone);

  it("takes today's key from the local calendar, not from UTC", () => {
    vi.setSystemTime(new Date(instant));
    expect(localDateKey()).toBe(localDay);
  });

  it("reads a YYYY-MM-DD key as the start of that local day", () => {
    const day = parseDateKey("2026-01-06");
    expect(day && [day.getFullYear(), day.getMonth(), day.getDate(), day.getHours()]).toEqual([
      2026, 0, 6, 0,
    ]);
    expect(day && formatLongDate(day)).toBe("Tuesday, January 6");
    expect(day && localDateKey(day)).toBe("2026-01-06");
  });

  it("steps calendar days across the clock change", () => {
    const before = parseDateKey(springDay) as Date;
    const after = addLocalDays(before, 1);
    expect(localDateKey(after)).toBe(localDateKey(new Date(before.getTime() + 30 * HOUR)));
    expect(after.getHours()).toBe(0);
    expect(after.getTime() - before.getTime()).toBe(springHours * HOUR);
    expect(msUntilLocalMidnight(before)).toBe(springHours * HOUR);
    expect(localDaysBetween(before, after)).toBe(1);
    expect(localDaysBetween(new Date(before.getTime() + 23.5 * HOUR), addLocalDays(before, 30))).toBe(
      springHours === 23 ? 29 : 30,
    );
    expect(localDateKey(addLocalDays(before, -1))).not.toBe(springDay);
  });

  it("moves to the next day when the clock steps from 23:59:59 to 00:00:01", () => {
    vi.setSystemTime(new Date(2026, 11, 31, 23, 59, 59));
    expect([localDateKey(), formatClock(new Date())]).toEqual(["2026-12-31", "23:59"]);
    expect(msUntilLocalMidnight()).toBe(1000);
    vi.advanceTimersByTime(2000);
    expect([localDateKey(), formatClock(new Date())]).toEqual(["2027-01-01", "00:00"]);
  });

  it("shows an instant's local time", () => {
    const at = parseDateTime(instant) as Date;
    expect(formatClock(at)).toBe(`${String(at.getHours()).padStart(2, "0")}:30`);
  });
});

describe("calendar keys", () => {
  it.each([
    ["2024-02-29", true],
    ["2026-02-29", false],
    ["2026-04-31", false],
    ["2026-13-01", false],
    ["2026-00-10", false],
    ["2026-1-05", false],
    ["2026-01-05T00:00:00Z", false],
    ["", false],
  ])("%s names a day: %s", (key, exists) => {
    expect(parseDateKey(key) !== null).toBe(exists);
  });

  it("keeps years below 100 as written", () => {
    expect(localDateKey(parseDateKey("0099-12-31") as Date)).toBe("0099-12-31");
  });
});

describe("date-times", () => {
  it.each([
    ["2026-01-06T07:05:00Z", true],
    ["2026-01-06T07:05Z", true],
    ["2026-01-06T07:05:00.123+01:00", true],
    ["2026-02-30T07:05:00Z", false],
    ["2026-01-06T24:00:00Z", false],
    ["2026-01-06T07:05:00", false],
    ["2026-01-06", false],
    ["tomorrow", false],
  ])("%s reads: %s", (text, readable) => {
    expect(parseDateTime(text) !== null).toBe(readable);
  });
});

describe("clock texts", () => {
  it.each([
    ["23:30", 120, "23:30-01:30"],
    ["06:00", 45, "06:00-06:45"],
    ["22:00", 1440, "22:00-22:00"],
    ["late", 90, "late-late"],
  ])("%s for %i minutes is %s", (start, minutes, window) => {
    expect(clockWindow(start, minutes)).toBe(window);
  });

  it.each([
    ["00:00", 0],
    ["23:59", 1439],
    ["24:00", null],
    ["7:05", null],
  ])("%s is %s minutes after midnight", (text, minutes) => {
    expect(parseClock(text)).toBe(minutes);
  });
});

describe("names", () => {
  it("writes long and short dates in English whatever the locale", () => {
    const day = new Date(2026, 0, 5);
    expect(formatLongDate(day)).toBe("Monday, January 5");
    expect(formatLongDate(day, " · ")).toBe("Monday · January 5");
    expect(formatShortDate(day)).toBe("Mon, 05 Jan");
    expect(formatShortDate(new Date(2026, 8, 13))).toBe("Sun, 13 Sep");
  });
});

describe("durations", () => {
  it.each([
    [formatDuration(25500), "7h 05m"],
    [formatDuration(2700), "45m"],
    [formatDuration(28800), "8h"],
    [formatDuration(27000), "7h 30m"],
    [formatDuration(3570), "1h"],
    [formatDuration(29), "0m"],
    [formatMinutes(65, "min"), "1h 05min"],
    [formatMinutes(59.4, "min"), "59min"],
    [formatMinutesSeconds(42 + 7 / 60), "42m 07s"],
    [formatMinutesSeconds(50.5), "50m 30s"],
    [formatMinutesSeconds(65), "1h 05m"],
    [formatMinutesSeconds(59.999), "1h 00m"],
  ])("reads %s", (text, expected) => {
    expect(text).toBe(expected);
  });

  it.each([
    [10, 50.5, "5:03/km"],
    [6, 35.99, "6:00/km"],
    [1, 5.999, "6:00/km"],
    [1, 5 + 7 / 60, "5:07/km"],
    [0, 30, null],
    [5, 0, null],
    [-1, 30, null],
  ])("%s km in %s min has the pace %s", (km, minutes, pace) => {
    expect(formatPace(km, minutes)).toBe(pace);
  });

  it.each([
    [45 * 60_000, "45m"],
    [59 * 60_000 + 31_000, "1h 00m"],
    [125 * 60_000, "2h 05m"],
    [20_000, null],
    [-60_000, null],
  ])("counts down %i ms as %s", (ms, text) => {
    const now = new Date(2026, 0, 5, 21, 0);
    expect(formatCountdown(now, new Date(now.getTime() + ms))).toBe(text);
  });
});

describe("signed numbers", () => {
  it.each([
    [0.5, 1, "+0.5"],
    [-0.04, 1, "0.0"],
    [-0.4, 0, "0"],
    [-4, 0, "-4"],
    [10, 0, "+10"],
    [2.5, 0, "+3"],
    [-2.5, 0, "-2"],
    [-1.25, 1, "-1.2"],
  ])("%s to %i decimals is %s", (value, decimals, text) => {
    expect(formatSigned(value, decimals)).toBe(text);
  });
});
