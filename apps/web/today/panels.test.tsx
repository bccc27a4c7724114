import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import type { GarminActivity, ScreenTimeSummary, StravaSnapshot } from "../service/dashboard";
import { CalendarPanel } from "./CalendarPanel";
import { EnergyStressPanel, stressBand } from "./EnergyStressPanel";
import { MovementPanel } from "./MovementPanel";
import { ProfilePanel } from "./ProfilePanel";
import { ScreenTimePanel, screenScales } from "./ScreenTimePanel";
import { SleepPanel } from "./SleepPanel";
import { chooseTotals, StravaPanel } from "./StravaPanel";
import { calendarDay, garminDay } from "./testing/snapshots";
import { TrainingPanel } from "./TrainingPanel";

describe("Sleep", () => {
  it("counts the awake phase in the ring total and shows every phase's share", () => {
    render(<SleepPanel day={garminDay("2026-01-05", { sleepScore: 81 })} />);
    const panel = screen.getByRole("region", { name: "Sleep" });
    expect(within(panel).getByText("7h 30m")).toBeInTheDocument();
    expect(within(panel).getByText("81")).toBeInTheDocument();
    expect(Array.from(panel.querySelectorAll(".sleep-phases li")).map((row) => row.textContent)).toEqual([
      "Deep1h 30m 20%",
      "Light4h 53%",
      "REM1h 30m 20%",
      "Awake30m 7%",
    ]);
  });

  it("draws nothing with a score but no phases", () => {
    const { container } = render(<SleepPanel day={{ date: "2026-01-05", sleepScore: 80 }} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe("Energy & Stress", () => {
  it.each([
    [25, "Resting"],
    [26, "Low"],
    [50.9, "Low"],
    [51, "Medium"],
    [75, "Medium"],
    [76, "High"],
  ])("stress %s is %s", (level, word) => {
    expect(stressBand(level).word).toBe(word);
  });

  it("needs both values for the first energy line and clamps the stress peak on the dial", () => {
    render(<EnergyStressPanel day={{ date: "d", bodyBatteryAtWakeTime: 90, maxStressLevel: 140, averageStressLevel: 90 }} />);
    expect(screen.getByText("You woke with credit. Don’t blow it on noise.")).toBeInTheDocument();
    const peak = screen.getByText("Peak 140");
    expect(peak.getAttribute("x")).toBe("298");
  });

  it("shows the dial at 50 with only the low marker when only the lowest battery is known", () => {
    const { container } = render(<EnergyStressPanel day={{ date: "d", bodyBatteryLowestValue: 12 }} />);
    expect(screen.getByText("Low 12")).toBeInTheDocument();
    expect(container.querySelector(".energy-value")).toBeNull();
    const dot = container.querySelector(".half-dial-dot");
    expect([dot?.getAttribute("cx"), dot?.getAttribute("cy")]).toEqual(["160", "20"]);
  });
});

describe("Movement", () => {
  it("adds intensity over every listed day, a vigorous minute counting twice", () => {
    const focus = { date: "2026-01-05", totalSteps: 12345.6, vigorousIntensityMinutes: 30, moderateIntensityMinutes: 40 };
    const { container } = render(<MovementPanel day={focus} days={[{ date: "2026-01-04", moderateIntensityMinutes: 50 }, focus]} />);
    expect(screen.getByText("12,346")).toBeInTheDocument();
    expect(screen.getByText("150/150m")).toBeInTheDocument();
    expect(container.querySelector(".movement-fill-full")).toHaveStyle({ width: "100%" });
    expect(screen.getByText("Today: vigorous 30m · moderate 40m")).toBeInTheDocument();
  });
});

describe("Profile", () => {
  it("labels records by position and shows a lone hydration goal in litres", () => {
    render(
      <ProfilePanel
        profile={{
          hydrationGoalMl: 2500,
          personalRecords: [
            { type: "x", value: 3725 },
            { type: "x", value: 400 },
            { type: "x", value: 1234.6 },
            { type: "x", value: 21097.5 },
            { type: "x", value: 1 },
          ],
        }}
      />,
    );
    expect(screen.getByText("Hydration goal").nextSibling).toHaveTextContent("2.5 L");
    const tiles = Array.from(document.querySelectorAll(".profile-record")).map((tile) => tile.textContent);
    expect(tiles).toEqual(["1K1:02:05", "1 mile6:40", "5K20:35", "Longest run21.10 km"]);
  });

  it("draws nothing for an empty profile", () => {
    const { container } = render(<ProfilePanel profile={{}} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe("Your day", () => {
  const eleven = [
    "2026-01-06",
    "2026-01-07",
    "2026-01-08",
    "2026-01-09",
    "2026-01-10",
    "2026-01-11",
    "2026-01-12",
    "2026-01-13",
    "2026-01-14",
    "2026-01-15",
    "2026-01-16",
  ].map((date, i) => calendarDay(date, `Day${i}`, i === 2 ? 10 : 0));

  it("shows eight strip days, the first eight events, and moves with the pressed day", async () => {
    const today = { ...calendarDay("2026-01-05", "Monday", 0), load: "heavy" as const };
    render(<CalendarPanel calendar={{ today, next_days: eleven, weekly_pattern: null }} />);
    const strip = screen.getAllByRole("button");
    expect(strip).toHaveLength(8);
    expect(strip[0]).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByText("No timed events for today.")).toBeInTheDocument();

    await userEvent.click(strip[3]!);
    expect(strip[3]).toHaveAttribute("aria-pressed", "true");
    expect(strip[0]).toHaveAttribute("aria-pressed", "false");
    expect(screen.getByText("A full plate. Pace the in-between.")).toBeInTheDocument();
    expect(screen.getAllByText(/^Meeting \d+ on Day2$/)).toHaveLength(8);
    expect(screen.getAllByText("30min · one on one")).toHaveLength(8);
  });

  it.each([
    [1, "A quiet day. Room to listen."],
    [0, "A blank canvas. Make it a small experiment."],
    [5, "A few anchors, then space between."],
  ])("reads %i events by count, not by load", (events, line) => {
    const today = { ...calendarDay("2026-01-05", "Monday", events), load: "heavy" as const };
    render(<CalendarPanel calendar={{ today, next_days: [], weekly_pattern: null }} />);
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(screen.getByText("heavy")).toBeInTheDocument();
  });

  it("shows the first free slot in the head and both chips only when two exist", () => {
    const slot = (start: string, end: string) => ({
      start: "2026-01-05T14:00:00Z",
      end: "2026-01-05T16:00:00Z",
      start_time: start,
      end_time: end,
      duration_min: 120,
    });
    const day = { ...calendarDay("2026-01-05", "Monday", 0), free_slots: [slot("14:00", "16:00")] };
    const { rerender } = render(<CalendarPanel calendar={{ today: day, next_days: [], weekly_pattern: null }} />);
    expect(screen.getAllByText("14:00-16:00 free")).toHaveLength(1);
    const two = { ...day, free_slots: [slot("14:00", "16:00"), slot("17:00", "18:00")] };
    rerender(<CalendarPanel calendar={{ today: two, next_days: [], weekly_pattern: null }} />);
    expect(screen.getAllByText("14:00-16:00 free")).toHaveLength(2);
    expect(screen.getByText("17:00-18:00 free")).toBeInTheDocument();
  });
});

describe("Training", () => {
  const activity = (values: Partial<GarminActivity>): GarminActivity => ({
    name: "Run",
    type: "running",
    date: "2026-01-05 07:30:00",
    distance_km: 10,
    duration_min: 50.5,
    ...values,
  });

  it("writes distance, duration and pace, and drops the pace without a distance", () => {
    render(
      <TrainingPanel
        activities={[activity({ aerobicTrainingEffect: 4.04 }), activity({ name: "Treadmill", distance_km: 0, duration_min: 30 })]}
      />,
    );
    const [first, second] = screen.getAllByRole("listitem");
    expect(first).toHaveTextContent("10.00 km50m 30s5:03/km");
    expect(first).toHaveTextContent("Aerobic 4.0 · Highly improving");
    expect(first).toHaveTextContent("Mon, 05 Jan");
    expect(second).toHaveTextContent("0.00 km30m 00s");
    expect(second).not.toHaveTextContent("/km");
  });

  it("draws the VO₂ trend only from two values on", () => {
    const { container, rerender } = render(<TrainingPanel activities={[activity({ vO2MaxValue: 48 })]} />);
    expect(screen.queryByText("VO₂ Max trend")).toBeNull();
    rerender(<TrainingPanel activities={[activity({ vO2MaxValue: 48 }), activity({ vO2MaxValue: 48 })]} />);
    expect(screen.getByText("2 runs · 48–48")).toBeInTheDocument();
    expect(container.querySelector(".vo2-line")).toHaveAttribute("d", "M 6 38 L 154 38");
  });
});

describe("Strava", () => {
  const totals = (count: number) => ({ count, distance_m: 1000, moving_time_s: 3900, elevation_gain_m: 10.4 });
  const stats = {
    recent_run_totals: null,
    ytd_run_totals: totals(0),
    all_run_totals: null,
    recent_ride_totals: null,
    ytd_ride_totals: totals(12),
    all_ride_totals: null,
    biggest_ride_distance_m: null,
    biggest_climb_elevation_gain_m: null,
  };

  it.each([
    [{ ...stats, ytd_run_totals: totals(3) }, "YTD running"],
    [{ ...stats, all_run_totals: totals(9) }, "all-time running"],
    [stats, "YTD riding"],
    [{ ...stats, ytd_ride_totals: null }, null],
    [null, null],
  ])("chooses %#", (given, label) => {
    expect(chooseTotals(given)?.label ?? null).toBe(label);
  });

  it("falls back to riding totals and shows no list without activities", () => {
    const strava: StravaSnapshot = {
      athlete: { id: 1 },
      recent_activities: [],
      latest_activity: null,
      weekly_summary: { since: "x", activities: 0, distance_m: 0, moving_time_s: 0, elevation_gain_m: 0, by_sport: {} },
      stats,
      scopes: [],
    };
    render(<StravaPanel strava={strava} />);
    expect(screen.getByText("YTD riding")).toBeInTheDocument();
    expect(screen.getByText("total rides")).toBeInTheDocument();
    expect(screen.getByText("1h 05min")).toBeInTheDocument();
    expect(screen.queryByRole("list")).toBeNull();
    expect(screen.queryByText("Latest activity outside this window")).toBeNull();
  });
});

describe("Screen Time", () => {
  const summary = (values: Partial<ScreenTimeSummary>): ScreenTimeSummary => ({
    daily: [],
    top_apps: [],
    today_apps: [],
    total_today_min: 0,
    ...values,
  });

  it("never scales by 0 and keeps a 0-minute day at 3 %", () => {
    const zero = summary({ daily: [{ date: "2026-01-05", minutes: 0 }], top_apps: [{ name: "A", category: "juegos", minutes: 0, formatted: "0m" }] });
    expect(screenScales(zero)).toMatchObject({ daily: 1, app: 1 });
    const { container } = render(<ScreenTimePanel screentime={zero} date="2026-01-05" />);
    expect(container.querySelector(".screen-day-bar-current")).toHaveStyle({ height: "3%" });
    expect(container.querySelector(".screen-app-bar")).toHaveStyle({ width: "0%", background: "var(--color-moss-2)" });
  });

  it("with nothing today reads 7 days over recent and scales the bars to the first top app", () => {
    const apps = [
      { name: "Safari", category: "navegador", minutes: 120, formatted: "2h" },
      { name: "Slack", category: "mensajeria", minutes: 60, formatted: "1h" },
      { name: "Chess", category: "juegos", minutes: 30, formatted: "30m" },
    ];
    const { container } = render(
      <ScreenTimePanel
        screentime={summary({ top_apps: apps, daily: [{ date: "2026-01-04", minutes: 312 }, { date: "2026-01-05", minutes: 0 }] })}
        date="2026-01-05"
      />,
    );
    expect(screen.getByText("7 days")).toBeInTheDocument();
    expect(screen.getByText("Top 7 days")).toBeInTheDocument();
    const bars = Array.from(container.querySelectorAll<HTMLElement>(".screen-app-bar")).map((bar) => bar.style.width);
    expect(bars).toEqual(["100%", "50%", "25%"]);
    expect(screen.getByTitle("2026-01-04: 5h 12m")).toBeInTheDocument();
  });

  it("draws nothing without apps and without minutes today", () => {
    const { container } = render(<ScreenTimePanel screentime={summary({ daily: [{ date: "2026-01-05", minutes: 10 }] })} date="2026-01-05" />);
    expect(container).toBeEmptyDOMElement();
  });
});
