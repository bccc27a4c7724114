import { afterEach, describe, expect, it } from "vitest";
import { DashboardSnapshot, getDashboardSnapshot, ScreenTimeSummary } from "./dashboard";
import { expectAllRequestsServed, fakeService } from "./fake-service";
import { calendarEvent, dashboardSnapshot, screenTime, stravaActivity } from "./fixtures";

afterEach(expectAllRequestsServed);

type Snapshot = ReturnType<typeof dashboardSnapshot>;
const snapshotWith = (change: (snapshot: Snapshot) => void) => {
  const snapshot = dashboardSnapshot();
  change(snapshot);
  return snapshot;
};

describe("DashboardSnapshot", () => {
  it.each<[string, unknown, boolean]>([
    ["a full snapshot", dashboardSnapshot(), true],
    [
      "no Screen Time, calendar or Strava and empty Garmin lists",
      { date: "2025-01-06", garmin: { daily_data: [], recent_activities: [], profile: {} }, screentime: null, calendar: null, strava: null },
      true,
    ],
    ["a Garmin day holding only its date", snapshotWith((s) => (s.garmin.daily_data = [{ date: "2025-01-06" } as never])), true],
    [
      "an activity without distance_km",
      snapshotWith((s) => (s.garmin.recent_activities = [{ name: "Run", type: "running", date: "2025-01-06", duration_min: 30 } as never])),
      false,
    ],
    ["a one_on_one event", snapshotWith((s) => (s.calendar.today.events = [{ ...calendarEvent(), kind: "one_on_one" }])), true],
    ["an event of kind call", snapshotWith((s) => (s.calendar.today.events = [{ ...calendarEvent(), kind: "call" }])), false],
    [
      "an event start with an offset",
      snapshotWith((s) => (s.calendar.today.events = [{ ...calendarEvent(), start: "2025-01-06T09:00:00+02:00" }])),
      false,
    ],
    ["a heavy load", snapshotWith((s) => (s.calendar.today.load = "heavy")), true],
    ["a load outside the list", snapshotWith((s) => (s.calendar.today.load = "extreme")), false],
    ["negative Screen Time minutes", snapshotWith((s) => (s.screentime.total_today_min = -1)), false],
    ["a fractional event count", snapshotWith((s) => (s.calendar.today.event_count = 1.5)), false],
    ["a missing Garmin block", { ...dashboardSnapshot(), garmin: undefined }, false],
    ["a missing strava key", { ...dashboardSnapshot(), strava: undefined }, false],
    ["a negative Strava distance", snapshotWith((s) => (s.strava.recent_activities = [{ ...stravaActivity(), distance_m: -5 }])), false],
    ["an athlete picture that is no address", snapshotWith((s) => (s.strava.athlete = { id: 7, profile: "me.png" } as never)), false],
  ])("%s", (_case, record, passes) => {
    expect(DashboardSnapshot.safeParse(record).success).toBe(passes);
  });

  it("reads an absent latest Strava activity as null and drops unknown members everywhere", () => {
    const parsed = DashboardSnapshot.parse(
      snapshotWith((s) => {
        Object.assign(s, { weather: "sunny" });
        Object.assign(s.garmin.daily_data[0] ?? {}, { secret: 1 });
        Object.assign(s.calendar.today, { colour: "red" });
      }),
    );
    expect(parsed.strava?.latest_activity).toBeNull();
    expect(parsed).not.toHaveProperty("weather");
    expect(parsed.garmin.daily_data[0]).not.toHaveProperty("secret");
    expect(parsed.calendar?.today).not.toHaveProperty("colour");
  });

  it("takes the night usage of a local Screen Time summary as optional", () => {
    expect(ScreenTimeSummary.parse({ ...screenTime(), night_usage_min: 42 }).night_usage_min).toBe(42);
    expect(ScreenTimeSummary.parse(screenTime()).night_usage_min).toBeUndefined();
  });
});

describe("getDashboardSnapshot", () => {
  it("asks for the day as a query value and validates the reply", async () => {
    const fake = fakeService({
      desktop: true,
      token: "t-1",
      expect: [{ method: "GET", path: "/api/dashboard?date=2025-01-06%26x%3D1", reply: { json: dashboardSnapshot() } }],
    });
    const snapshot = await getDashboardSnapshot("2025-01-06&x=1", undefined, fake.client);
    expect(snapshot.date).toBe("2025-01-06");
    expect(fake.sent[0]?.headers.get("Authorization")).toBe("Bearer t-1");
  });

  it("names the path without its query when the service fails", async () => {
    const fake = fakeService({
      expect: [{ method: "GET", path: "/api/dashboard?date=2025-01-06", reply: { status: 502, body: "Bad gateway" } }],
    });
    await expect(getDashboardSnapshot("2025-01-06", undefined, fake.client)).rejects.toMatchObject({
      message: "GET /api/dashboard 502",
      status: 502,
      body: "Bad gateway",
    });
  });

  it("passes the caller's abort on", async () => {
    const controller = new AbortController();
    controller.abort();
    const fake = fakeService({
      expect: [{ method: "GET", path: "/api/dashboard?date=2025-01-06", reply: { json: dashboardSnapshot() } }],
    });
    await expect(getDashboardSnapshot("2025-01-06", controller.signal, fake.client)).rejects.toMatchObject({
      name: "AbortError",
    });
  });
});
