import { afterEach, describe, expect, it, vi } from "vitest";
import { bedtimeMoment } from "./bedtime";
import { dayBadge, dayCopy } from "./dayCopy";
import { dayKind, todayNumber } from "./journey";
import { cardPlacement, mapHeight, stopPosition, stopRadius } from "./journeyMap";
import { makeGoal, makeLoop } from "./testing/nightRecords";

const originalZone = process.env.TZ;

afterEach(() => {
  process.env.TZ = originalZone;
  vi.useRealTimers();
});

describe("the journey map", () => {
  it.each([
    [1, { x: 300, y: 58 }],
    [3, { x: 448, y: 218 }],
    [5, { x: 300, y: 378 }],
    [7, { x: 152, y: 538 }],
    [9, { x: 300, y: 698 }],
  ])("puts day %i at %o", (day, position) => {
    expect(stopPosition(day)).toEqual(position);
  });

  it("is 116 units high for a one-day goal and grows 80 a day", () => {
    expect(mapHeight(1)).toBe(116);
    expect(mapHeight(21)).toBe(116 + 20 * 80);
  });

  it("draws milestones and the last day as squares of radius 27, even on the day itself", () => {
    expect([dayKind(7, 21), dayKind(14, 21), dayKind(21, 21), dayKind(3, 21)]).toEqual([
      "milestone",
      "milestone",
      "final",
      "normal",
    ]);
    expect([stopRadius("milestone", true), stopRadius("final", false), stopRadius("normal", true), stopRadius("normal", false)]).toEqual([
      27, 27, 29, 22,
    ]);
  });

  it("hangs a card below a high stop and above a low one, 46 px away, at most 420 px wide", () => {
    // 21 days: 1716 units high; the limit is 58 % of that, 995.3 units.
    expect(cardPlacement(3, 21, 600)).toEqual({ side: "below", left: 90, width: 420, offset: 264, pointerX: 358 });
    expect(cardPlacement(13, 21, 300)).toMatchObject({ side: "above", left: 0, width: 300, offset: (1716 - 1018) / 2 + 46 });
  });
});

describe("the day card's words", () => {
  it.each([
    { day: 21, total: 21, today: 21, title: "Restored.", counter: "you held the line." },
    { day: 30, total: 30, today: 30, title: "Restored.", counter: "you held the line." },
    { day: 7, total: 21, today: 3, title: "One full week.", counter: "the rhythm holds." },
    { day: 14, total: 21, today: 14, title: "2 weeks in.", counter: "the rhythm holds." },
    { day: 1, total: 21, today: 1, title: "First wind-down.", counter: "the easy one." },
    { day: 5, total: 21, today: 5, title: "Hold the line.", counter: "your phone sleeps first." },
    { day: 6, total: 21, today: 2, title: "Wind down, gently.", counter: "one more quiet night." },
  ])("day $day of $total with today $today: $title", ({ day, total, today, title, counter }) => {
    expect(dayCopy(day, dayKind(day, total), today)).toEqual({ title, counter });
  });

  it("badges each day by where it lies from today", () => {
    expect([dayBadge("done", 2, 5), dayBadge("tonight", 5, 5), dayBadge("locked", 9, 5)]).toEqual([
      "◇ earned",
      "◇ tonight",
      "◇ in 4 days",
    ]);
  });
});

describe("counting the days", () => {
  function at(zone: string, now: Date) {
    process.env.TZ = zone;
    vi.useFakeTimers();
    vi.setSystemTime(now);
  }

  it.each([
    // Accepted the evening before the spring change, counted the evening after it.
    { zone: "Europe/Madrid", accepted: "2026-03-28T21:30:00Z", now: "2026-03-29T21:30:00Z", day: 2 },
    { zone: "Europe/Madrid", accepted: "2026-10-24T22:30:00Z", now: "2026-10-26T06:00:00Z", day: 2 },
    { zone: "America/New_York", accepted: "2026-03-08T04:30:00Z", now: "2026-03-09T03:30:00Z", day: 2 },
    { zone: "America/New_York", accepted: "2026-11-01T03:59:00Z", now: "2026-11-02T04:59:00Z", day: 2 },
    // A minute either side of local midnight.
    { zone: "America/New_York", accepted: "2026-01-10T12:00:00Z", now: "2026-01-11T04:59:00Z", day: 1 },
    { zone: "America/New_York", accepted: "2026-01-10T12:00:00Z", now: "2026-01-11T05:00:00Z", day: 2 },
    { zone: "Pacific/Kiritimati", accepted: "2026-01-10T09:59:00Z", now: "2026-01-10T10:00:00Z", day: 2 },
  ])("in $zone, accepted $accepted, at $now is day $day", ({ zone, accepted, now, day }) => {
    at(zone, new Date(now));
    expect(todayNumber(makeGoal({ acceptedAt: accepted }), new Date())).toBe(day);
  });

  it("keeps within the goal and falls back to the creation date, then to day 1", () => {
    at("Europe/Madrid", new Date("2026-02-20T12:00:00Z"));
    const now = new Date();
    expect(todayNumber(makeGoal({ acceptedAt: "2026-01-10T12:00:00Z", horizonDays: 30 }), now)).toBe(30);
    expect(todayNumber(makeGoal({ acceptedAt: null, createdAt: "2026-02-18T12:00:00Z" }), now)).toBe(3);
    expect(todayNumber(makeGoal({ acceptedAt: "2026-03-01T12:00:00Z" }), now)).toBe(1);
    expect(todayNumber(makeGoal({ acceptedAt: "not a date" }), now)).toBe(1);
  });
});

describe("tonight's bedtime without an attempt", () => {
  const loopAt = (start: string) =>
    makeLoop({}, { sleepWindow: { startLocalTime: start, endLocalTime: "07:00", anchor: "wake_day" } });

  it.each([
    { bedtime: "23:00", now: [21, 0], expected: [14, 23, 0] },
    { bedtime: "00:30", now: [21, 0], expected: [15, 0, 30] },
    { bedtime: "00:30", now: [0, 10], expected: [14, 0, 30] },
    { bedtime: "22:00", now: [8, 0], expected: [14, 22, 0] },
  ])("$bedtime seen at $now falls on the $expected", ({ bedtime, now, expected }) => {
    at("Europe/Madrid");
    const [day, hours, minutes] = expected as [number, number, number];
    const [nowHours, nowMinutes] = now as [number, number];
    expect(bedtimeMoment(null, loopAt(bedtime), new Date(2026, 0, 14, nowHours, nowMinutes))).toEqual(
      new Date(2026, 0, day, hours, minutes),
    );
  });

  function at(zone: string) {
    process.env.TZ = zone;
  }
});
