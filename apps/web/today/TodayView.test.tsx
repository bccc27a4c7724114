import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../service/client";
import type { DashboardSnapshot } from "../service/dashboard";
import { calendarDay, garminDay, snapshotOf } from "./testing/snapshots";
import TodayView from "./TodayView";

type Pending = { date: string; signal: AbortSignal; resolve: (s: DashboardSnapshot) => void; reject: (e: unknown) => void };
const requests: Pending[] = [];

vi.mock("../service/dashboard", () => ({
  getDashboardSnapshot: (date: string, signal: AbortSignal) =>
    new Promise<DashboardSnapshot>((resolve, reject) => requests.push({ date, signal, resolve, reject })),
}));

async function answer(index: number, snapshot: DashboardSnapshot) {
  await act(async () => requests[index]!.resolve(snapshot));
}

const field = () => screen.getByLabelText("Select date");

beforeEach(() => {
  requests.length = 0;
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2026, 0, 5, 8, 12));
});

afterEach(() => {
  vi.useRealTimers();
});

describe("Today view", () => {
  it("asks for the local date, shows loading, then the page with the time of day", async () => {
    render(<TodayView />);
    expect(requests.map((request) => request.date)).toEqual(["2026-01-05"]);
    expect(screen.getByText("MONDAY · JANUARY 5")).toBeInTheDocument();
    expect(document.querySelector("[aria-busy='true']")).not.toBeNull();
    await answer(0, snapshotOf("2026-01-05"));
    expect(screen.getByText("Today · 08:12")).toBeInTheDocument();
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("The body is steady.Move with the morning.");
  });

  it("names the last sync when the focus day is earlier, and the notice when Garmin has nothing", async () => {
    render(<TodayView />);
    const lastSync = snapshotOf("2026-01-05", {
      garmin: { daily_data: [garminDay("2026-01-04"), { date: "2026-01-05" }], recent_activities: [], profile: {} },
    });
    await answer(0, lastSync);
    expect(screen.getByText("Today · 08:12").parentElement).toHaveTextContent("Today · 08:12 · last sync Sun, 04 Jan");

    fireEvent.change(field(), { target: { value: "2026-01-02" } });
    await answer(1, snapshotOf("2026-01-02", { garmin: { daily_data: [], recent_activities: [], profile: {} } }));
    expect(screen.getByText("FRIDAY, JANUARY 2")).toBeInTheDocument();
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("A new morning.See what shows up.");
    expect(screen.getByRole("region", { name: "No Garmin data yet" })).toBeInTheDocument();
    expect(screen.getByRole("region", { name: "Your day" })).toBeInTheDocument();
  });

  it("cancels the earlier request and never shows its reply when two date changes resolve out of order", async () => {
    render(<TodayView />);
    fireEvent.change(field(), { target: { value: "2026-01-03" } });
    fireEvent.change(field(), { target: { value: "2026-01-04" } });
    expect(requests.map((request) => [request.date, request.signal.aborted])).toEqual([
      ["2026-01-05", true],
      ["2026-01-03", true],
      ["2026-01-04", false],
    ]);
    await answer(2, snapshotOf("2026-01-04"));
    await answer(1, snapshotOf("2026-01-03"));
    await answer(0, snapshotOf("2026-01-05"));
    expect(screen.getByText("SUNDAY, JANUARY 4")).toBeInTheDocument();
    expect(screen.queryByText("SATURDAY, JANUARY 3")).toBeNull();
  });

  it("shows a failure with the reply's body and tries again on the next date", async () => {
    render(<TodayView />);
    await act(async () => requests[0]!.reject(new ApiError("GET", "/api/dashboard", 502, "bridge down")));
    expect(screen.getByText("GET /api/dashboard 502 — bridge down")).toBeInTheDocument();
    fireEvent.change(field(), { target: { value: "" } });
    expect(requests[1]?.date).toBe("");
    expect(screen.getByText("", { selector: ".today-date-pill-text" })).toBeInTheDocument();
  });

  it("starts the calendar pick over with every newly loaded snapshot", async () => {
    render(<TodayView />);
    await answer(0, snapshotOf("2026-01-05"));
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await user.click(screen.getByRole("button", { name: /Tue/ }));
    expect(screen.getByRole("button", { name: /Tue/ })).toHaveAttribute("aria-pressed", "true");
    fireEvent.change(field(), { target: { value: "2026-01-04" } });
    await answer(1, snapshotOf("2026-01-04"));
    const calendar = screen.getByRole("region", { name: "Your day" });
    expect(within(calendar).getByRole("button", { name: /Mon/ })).toHaveAttribute("aria-pressed", "true");
  });

  it("moves to the new local day at midnight and when the window comes back, until a date is picked", async () => {
    vi.setSystemTime(new Date(2026, 0, 5, 23, 59, 59));
    render(<TodayView />);
    await answer(0, snapshotOf("2026-01-05"));
    expect(screen.getByText("Today · 23:59")).toBeInTheDocument();

    await act(async () => vi.advanceTimersByTime(2000));
    expect(requests.map((request) => request.date)).toEqual(["2026-01-05", "2026-01-06"]);
    await answer(1, snapshotOf("2026-01-06", { calendar: { today: calendarDay("2026-01-06", "Tuesday"), next_days: [], weekly_pattern: null } }));
    expect(screen.getByText("Today · 00:00")).toBeInTheDocument();

    // A hidden window's timers may not run: the day is read again when it is shown or focused.
    vi.setSystemTime(new Date(2026, 0, 7, 9, 30));
    await act(async () => window.dispatchEvent(new Event("focus")));
    expect(requests.at(-1)?.date).toBe("2026-01-07");

    fireEvent.change(field(), { target: { value: "2026-01-01" } });
    vi.setSystemTime(new Date(2026, 0, 8, 9, 30));
    await act(async () => document.dispatchEvent(new Event("visibilitychange")));
    expect(requests.at(-1)?.date).toBe("2026-01-01");
  });

  it("abandons the request when the view is left", () => {
    const { unmount } = render(<TodayView />);
    unmount();
    expect(requests[0]?.signal.aborted).toBe(true);
  });
});
