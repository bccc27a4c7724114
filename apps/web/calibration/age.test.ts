import { afterEach, describe, expect, it, vi } from "vitest";
import { ageOnUtcCalendar, todayOnUtcCalendar } from "./age";

// The same instants read in zones a whole day apart: the age follows the UTC calendar in both.
describe.each(["Pacific/Kiritimati", "America/Los_Angeles"])("ages on the UTC calendar in %s", (zone) => {
  const savedZone = process.env.TZ;
  afterEach(() => {
    vi.useRealTimers();
    process.env.TZ = savedZone;
  });

  it.each([
    ["the day before a birthday", "2026-06-14T23:30:00Z", "2000-06-15", 25],
    ["on the birthday", "2026-06-15T00:30:00Z", "2000-06-15", 26],
    ["29 February, on 28 February of a common year", "2027-02-28T12:00:00Z", "2000-02-29", 26],
    ["29 February, on 1 March of a common year", "2027-03-01T00:00:00Z", "2000-02-29", 27],
    ["a day short of 13", "2026-01-09T23:59:00Z", "2013-01-10", 12],
    ["born today", "2026-01-10T10:00:00Z", "2026-01-10", 0],
    ["born tomorrow", "2026-01-10T10:00:00Z", "2026-01-11", null],
    ["older than 120", "2026-01-10T10:00:00Z", "1905-01-09", null],
    ["no such day", "2026-01-10T10:00:00Z", "2001-02-29", null],
    ["written day first", "2026-01-10T10:00:00Z", "10-01-2001", null],
  ])("%s", (_case, now, dob, age) => {
    process.env.TZ = zone;
    vi.useFakeTimers({ now: new Date(now) });
    expect(ageOnUtcCalendar(dob)).toBe(age);
  });

  it("offers birth dates up to today's UTC date", () => {
    process.env.TZ = zone;
    vi.useFakeTimers({ now: new Date("2026-03-31T23:30:00Z") });
    expect(todayOnUtcCalendar()).toBe("2026-03-31");
  });
});
