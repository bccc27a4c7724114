import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { showFocusOverlay } from "../desktop/bridge";
import { ApiError } from "../service/client";
import { listGoals, requestTonightProtection, updateAttempt } from "../service/goals";
import GoalsView from "./GoalsView";
import { makeAttempt, makeGoal } from "./testing/nightRecords";
import { serveNight, type NightWorld } from "./testing/nightService";

vi.mock("../service/goals", async (importOriginal) =>
  (await import("./testing/nightMocks")).mockedGoalOperations(await importOriginal()),
);
vi.mock("../desktop/bridge", async (importOriginal) =>
  (await import("./testing/nightMocks")).mockedDesktopCalls(await importOriginal()),
);

// 21:00 local on the third day of a goal accepted two mornings ago.
const NOW = new Date(2026, 0, 14, 21, 0);
const ACCEPTED = new Date(2026, 0, 12, 9, 0).toISOString();

function world(overrides: Partial<NightWorld> = {}): NightWorld {
  return {
    goals: [makeGoal({ title: "Sleep by 23:00.", acceptedAt: ACCEPTED })],
    loops: [],
    attempts: [],
    ...overrides,
  };
}

function showGoals() {
  render(
    <MemoryRouter>
      <GoalsView />
    </MemoryRouter>,
  );
  return userEvent.setup();
}

const card = () => screen.getByRole("region", { name: /^Day \d+$/ });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.resetAllMocks();
  vi.restoreAllMocks();
});

describe("loading the journey", () => {
  it("shows the goal as a journey with today's card open", async () => {
    serveNight(world());
    showGoals();
    expect(await screen.findByRole("heading", { name: "Sleep by 23:00" })).toBeInTheDocument();
    expect(screen.getByText("◇ 21-day journey · suggested by kova")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Day 2, done" })).toHaveAttribute("aria-pressed", "false");
    expect(screen.getByRole("button", { name: "Day 3, tonight" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: "Day 21, upcoming" })).toBeInTheDocument();
    expect(card()).toHaveAccessibleName("Day 3");
    expect(card()).toHaveTextContent("◇ tonight");
    expect(card()).toHaveTextContent("DAY 03 / 21");
    expect(card()).toHaveTextContent("Hold the line.your phone sleeps first.");
    // No loop and no attempt: 22:00, an hour away, with the default targets.
    expect(card()).toHaveTextContent("22:00");
    expect(card()).toHaveTextContent("starts in 1h 00m");
    expect(within(card()).getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "Late screens",
      "Bright apps",
      "Lamps low",
    ]);
    expect(screen.queryByRole("button", { name: /Move 30 min/ })).toBeNull();
    expect(screen.getByText("1 marker")).toBeInTheDocument();
  });

  it.each([
    {
      name: "a failing load shows the error card",
      setup: () => vi.mocked(listGoals).mockRejectedValue(new ApiError("GET", "/api/goals", 503, "busy")),
      text: "GET /api/goals 503 — busy",
    },
    {
      name: "no active goal shows the empty state",
      setup: () => serveNight(world({ goals: [makeGoal({ status: "proposed" })] })),
      text: "No active goal yet.",
    },
  ])("$name", async ({ setup, text }) => {
    setup();
    showGoals();
    expect(await screen.findByText(text)).toBeInTheDocument();
  });
});

describe("choosing a day", () => {
  it("opens a day by click, Enter or Space, and closes it by pressing it again or with Close", async () => {
    serveNight(world({ goals: [makeGoal({ acceptedAt: ACCEPTED, horizonDays: 14, successCriteria: [] })] }));
    const user = showGoals();
    const today = await screen.findByRole("button", { name: "Day 3, tonight" });
    await user.click(today);
    expect(screen.queryByRole("region", { name: /^Day/ })).toBeNull();

    await user.click(screen.getByRole("button", { name: "Day 1, done" }));
    expect(card()).toHaveTextContent("◇ earned");
    expect(card()).toHaveTextContent("First wind-down.the easy one.");
    expect(card()).toHaveTextContent("◇ a night you already held");

    screen.getByRole("button", { name: "Day 14, upcoming" }).focus();
    await user.keyboard("{Enter}");
    expect(card()).toHaveTextContent("◇ in 11 days");
    expect(card()).toHaveTextContent("Restored.you held the line.");
    expect(card()).toHaveTextContent("Locked until day 14");
    await user.click(within(card()).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("region", { name: /^Day/ })).toBeNull();

    screen.getByRole("button", { name: "Day 7, upcoming" }).focus();
    await user.keyboard(" ");
    expect(card()).toHaveTextContent("One full week.the rhythm holds.");
  });

  it("draws a hovered done day lifted on its own, and the other plain done days once, together", async () => {
    serveNight(world({ goals: [makeGoal({ acceptedAt: new Date(2026, 0, 3, 9, 0).toISOString(), horizonDays: 21 })] }));
    const user = showGoals();
    const dayTwo = await screen.findByRole("button", { name: "Day 2, done" });
    // Day 12 is today: days 1 to 11 are done, 7 is a milestone drawn on its own.
    const batchedDiscs = () => document.querySelector(".journey-stop-done > .journey-stop-shape")?.getAttribute("d")?.match(/M /g)?.length;
    const liftedDone = () => document.querySelectorAll(".journey-stop-lifted.journey-stop-done");
    expect(batchedDiscs()).toBe(10);
    expect(liftedDone()).toHaveLength(0);

    await user.hover(dayTwo);
    expect(batchedDiscs()).toBe(9);
    expect(liftedDone()).toHaveLength(1);

    await user.unhover(dayTwo);
    expect(batchedDiscs()).toBe(10);
    expect(liftedDone()).toHaveLength(0);
  });
});

describe("tonight from the day card", () => {
  it("arms through the service and confirms only once it answered", async () => {
    const night = serveNight(world());
    let answer!: () => void;
    const armed = makeAttempt("scheduled", new Date(2026, 0, 14, 23, 0));
    vi.mocked(requestTonightProtection).mockImplementation(
      () => new Promise((resolve) => (answer = () => resolve({ loop: night.world.loops[0]!, attempt: armed }))),
    );
    const user = showGoals();
    const commit = await screen.findByRole("button", { name: "I’m in for tonight →" });
    await user.click(commit);
    await user.click(commit);
    expect(commit).toHaveTextContent("Arming");
    expect(screen.queryByText("You’re in for tonight ✓")).toBeNull();
    answer();
    expect(await screen.findByRole("button", { name: "You’re in for tonight ✓" })).toBeDisabled();
    expect(requestTonightProtection).toHaveBeenCalledTimes(1);
    expect(showFocusOverlay).toHaveBeenCalledTimes(1);
    expect(card()).toHaveTextContent("23:00");
  });

  it("skips tonight's attempt through the service", async () => {
    const tonight = makeAttempt("scheduled", new Date(2026, 0, 14, 23, 30));
    serveNight(world({ attempts: [tonight] }));
    const user = showGoals();
    expect(await screen.findByRole("button", { name: "You’re in for tonight ✓" })).toBeInTheDocument();
    expect(card()).toHaveTextContent("starts in 2h 30m");
    await user.click(screen.getByRole("button", { name: "Skip" }));
    expect(await screen.findByRole("button", { name: "Skipped" })).toBeDisabled();
    expect(updateAttempt).toHaveBeenCalledWith(tonight.id, { status: "skipped" }, expect.any(AbortSignal));
    expect(screen.getByRole("button", { name: "I’m in for tonight →" })).toBeEnabled();
  });

  it.each([
    {
      action: "I’m in for tonight →",
      attempts: () => [],
      fail: () => vi.mocked(requestTonightProtection).mockRejectedValue(new Error("down")),
      text: "I could not start tonight yet.",
    },
    {
      action: "Skip",
      attempts: () => [makeAttempt("scheduled", new Date(2026, 0, 14, 23, 30))],
      fail: () => vi.mocked(updateAttempt).mockRejectedValue(new Error("down")),
      text: "I could not skip tonight yet.",
    },
  ])("a failing $action says so and changes nothing", async ({ action, attempts, fail, text }) => {
    serveNight(world({ attempts: attempts() }));
    fail();
    const user = showGoals();
    await user.click(await screen.findByRole("button", { name: action }));
    expect(await within(card()).findByRole("alert")).toHaveTextContent(text);
    expect(screen.getByRole("button", { name: action })).toBeEnabled();
  });
});
