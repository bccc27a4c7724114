import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { notifyDesktop, showFocusOverlay, showLockOverlay } from "../desktop/bridge";
import { announceGoalLoopsChanged, listGoalAttempts, requestTonightProtection, updateAttempt } from "../service/goals";
import { NightLoopPanel } from "./NightLoopPanel";
import { makeAttempt, makeGoal, makeLoop } from "./testing/nightRecords";
import { serveNight, type NightWorld } from "./testing/nightService";

vi.mock("../service/goals", async (importOriginal) =>
  (await import("./testing/nightMocks")).mockedGoalOperations(await importOriginal()),
);
vi.mock("../desktop/bridge", async (importOriginal) =>
  (await import("./testing/nightMocks")).mockedDesktopCalls(await importOriginal()),
);

const MINUTE = 60_000;
// 21:00 local on a winter evening; the suite runs in the machine's zone, the rules only use local days.
const EVENING = new Date(2026, 0, 14, 21, 0);

function world(overrides: Partial<NightWorld> = {}): NightWorld {
  return { goals: [makeGoal()], loops: [makeLoop()], attempts: [], ...overrides };
}

async function settle() {
  for (let turn = 0; turn < 5; turn += 1) {
    await act(() => vi.advanceTimersByTimeAsync(0));
  }
}

async function pass(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
  await settle();
}

async function showPanel(isDesktop = true) {
  const view = render(
    <MemoryRouter>
      <NightLoopPanel isDesktop={isDesktop} sidebarWidth={isDesktop ? 232 : 0} />
    </MemoryRouter>,
  );
  await settle();
  return view;
}

const notified = () => vi.mocked(notifyDesktop).mock.calls.map(([title]) => title);
const overlays = () => ({
  lock: vi.mocked(showLockOverlay).mock.calls.length,
  focus: vi.mocked(showFocusOverlay).mock.calls.length,
});
const summary = () => screen.getByRole("region", { name: "Sleep protection tonight" }).textContent;

async function focusWindow() {
  await act(async () => {
    window.dispatchEvent(new Event("focus"));
  });
  await settle();
}

function setVisibility(state: "visible" | "hidden") {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
  document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(EVENING);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  setVisibility("visible");
  vi.useRealTimers();
  vi.resetAllMocks();
  vi.restoreAllMocks();
});

describe("what the panel shows", () => {
  it.each([
    {
      name: "a loop at 23:30 for 120 minutes and no attempt",
      setup: () => world({ loops: [makeLoop({}, { sleepWindow: { startLocalTime: "23:30", endLocalTime: "07:00", anchor: "wake_day" }, protectionDurationMin: 120 })] }),
      bar: "Ready · 23:30-01:30",
      prompt: "Tomorrow looks heavy. Shall I protect 23:30-01:30 from late screens?",
      targets: ["Late screens", "YouTube", "Instagram", "Reddit"],
    },
    {
      name: "no loop and no attempt",
      setup: () => world({ loops: [] }),
      bar: "Ready · Tonight",
      prompt: "Tomorrow looks heavy. Shall I protect Tonight from late screens?",
      targets: ["Late screens", "YouTube", "Instagram", "Reddit"],
    },
    {
      name: "a scheduled attempt with targets",
      setup: () =>
        world({
          attempts: [
            makeAttempt("scheduled", new Date(2026, 0, 14, 23, 0), {
              targets: [
                { kind: "category", value: "social_media" },
                { kind: "app", value: "late_night_news" },
                { kind: "domain", value: "reddit.com" },
                { kind: "app", value: "mail" },
                { kind: "app", value: "games" },
              ],
            }),
          ],
        }),
      bar: "Scheduled · 23:00-01:00",
      prompt: "Shall I guard your screens from 23:00 tonight?",
      targets: ["Social Media", "Late Night News", "Reddit.com", "Mail"],
    },
    {
      name: "a failed latest attempt",
      setup: () => world({ attempts: [makeAttempt("failed", new Date(2026, 0, 14, 22, 0))] }),
      bar: "Ready · 23:00-00:00",
      prompt: "Tomorrow looks heavy. Shall I protect 23:00-00:00 from late screens?",
      targets: ["Late screens", "YouTube", "Instagram", "Reddit"],
    },
  ])("$name", async ({ setup, bar, prompt, targets }) => {
    serveNight(setup());
    await showPanel();
    expect(summary()).toContain(bar);
    fireEvent.click(screen.getByRole("button", { name: "Expand night loop" }));
    const details = screen.getByRole("region", { name: "Night loop details" });
    expect(details).toHaveTextContent(prompt);
    expect(
      Array.from(screen.getByRole("list", { name: "Targets" }).querySelectorAll("li"), (item) => item.textContent),
    ).toEqual(targets);
    expect(details).toHaveTextContent("Now21:00");
    expect(screen.getByRole("link", { name: "Tune" })).toHaveAttribute("href", "/goals");
  });

  it.each([
    ["an energy-only user", () => world({ goals: [makeGoal({ type: "energy" })] })],
    [
      "tonight already skipped, though an older attempt is still scheduled",
      () =>
        world({
          attempts: [
            makeAttempt("scheduled", new Date(2026, 0, 13, 23, 0)),
            makeAttempt("skipped", new Date(2026, 0, 14, 23, 0)),
          ],
        }),
    ],
    ["a failing first load", () => world({ goals: null as never })],
  ])("draws nothing for %s", async (_name, setup) => {
    serveNight(setup());
    const view = await showPanel();
    expect(view.container).toBeEmptyDOMElement();
  });

  it("stays quiet only while the finished night is the current one, and offers the next night again", async () => {
    const lastNight = makeAttempt("completed", new Date(2026, 0, 13, 23, 0));
    serveNight(world({ attempts: [lastNight] }));
    const view = await showPanel();
    expect(summary()).toContain("Ready · 23:00-00:00");
    view.unmount();

    // A night held this evening keeps the panel away until midnight, then the next night is offered.
    vi.setSystemTime(new Date(2026, 0, 14, 23, 30));
    serveNight(world({ attempts: [lastNight, makeAttempt("completed", new Date(2026, 0, 14, 22, 0), { minutes: 60 })] }));
    const tonight = await showPanel();
    expect(tonight.container).toBeEmptyDOMElement();
    await pass(31 * MINUTE);
    expect(summary()).toContain("Ready");
  });

  it("reserves the bar's room at the end of a narrow page", async () => {
    serveNight(world());
    const view = await showPanel(false);
    expect(view.container.querySelector(".night-loop-reserve")).not.toBeNull();
    expect(screen.queryByRole("button", { name: "Expand night loop details" })).toBeNull();
  });
});

describe("announcing tonight", () => {
  it.each([
    { level: "block" as const, overlay: { lock: 1, focus: 0 } },
    { level: "friction" as const, overlay: { lock: 0, focus: 1 } },
    { level: "nudge" as const, overlay: { lock: 0, focus: 1 } },
  ])("a $level attempt: soon once, then live and its overlay once, however often it reloads", async ({ level, overlay }) => {
    const attempt = makeAttempt("scheduled", new Date(EVENING.getTime() + 30 * MINUTE), { actionLevel: level });
    serveNight(world({ attempts: [attempt] }));
    await showPanel();
    await focusWindow();
    await act(async () => announceGoalLoopsChanged());
    await settle();
    expect(notified()).toEqual(["Sleep protection soon"]);
    expect(vi.mocked(notifyDesktop).mock.calls[0]).toEqual(["Sleep protection soon", "Kova starts protecting 21:30-23:30."]);
    expect(overlays()).toEqual({ lock: 0, focus: 0 });

    await pass(30 * MINUTE);
    await focusWindow();
    await focusWindow();
    expect(notified()).toEqual(["Sleep protection soon", "Sleep protection is live"]);
    expect(vi.mocked(notifyDesktop).mock.calls[1]).toEqual(["Sleep protection is live", "Kova is protecting this window until 23:30."]);
    expect(overlays()).toEqual(overlay);
    expect(summary()).toContain("Running · 21:30-23:30");
    expect(screen.getByRole("region", { name: "Night loop details" })).toBeInTheDocument();
  });

  it("goes live on time with the window hidden, with no focus and no event", async () => {
    serveNight(world({ attempts: [makeAttempt("scheduled", new Date(EVENING.getTime() + 20_000))] }));
    await showPanel();
    setVisibility("hidden");
    await pass(19_000);
    expect(notified()).toEqual(["Sleep protection soon"]);
    await pass(2_000);
    expect(notified()).toEqual(["Sleep protection soon", "Sleep protection is live"]);
    expect(overlays()).toEqual({ lock: 1, focus: 0 });
  });

  it("notices within a minute when the system slept through the start", async () => {
    serveNight(world({ attempts: [makeAttempt("scheduled", new Date(EVENING.getTime() + 10 * MINUTE))] }));
    await showPanel();
    // The machine sleeps for 40 minutes: the clock jumps, and no timer ran meanwhile.
    vi.setSystemTime(new Date(EVENING.getTime() + 40 * MINUTE));
    await pass(MINUTE);
    expect(notified()).toEqual(["Sleep protection soon", "Sleep protection is live"]);
    expect(overlays()).toEqual({ lock: 1, focus: 0 });
  });

  it("shows it again when the window is shown again", async () => {
    const night = serveNight(world());
    await showPanel();
    night.world.attempts = [makeAttempt("running", new Date(EVENING.getTime() - MINUTE))];
    setVisibility("hidden");
    setVisibility("visible");
    await settle();
    expect(notified()).toEqual(["Sleep protection is live"]);
  });

  it("announces a re-armed attempt again, even under the same id", async () => {
    const running = makeAttempt("running", new Date(EVENING.getTime() - MINUTE));
    const night = serveNight(world({ attempts: [running] }));
    await showPanel();
    fireEvent.click(screen.getByRole("button", { name: "Skip" }));
    await settle();
    expect(screen.queryByRole("region", { name: "Sleep protection tonight" })).toBeNull();

    // Outside the panel (the Goals day card, the coach) tonight is armed again.
    night.world.attempts = [{ ...running, status: "running" }];
    await act(async () => announceGoalLoopsChanged());
    await settle();
    expect(notified()).toEqual(["Sleep protection is live", "Sleep protection is live"]);
    expect(overlays()).toEqual({ lock: 2, focus: 0 });
  });

  it("does not announce again when the panel is mounted again", async () => {
    serveNight(world({ attempts: [makeAttempt("running", new Date(EVENING.getTime() - MINUTE))] }));
    const first = await showPanel();
    first.unmount();
    await showPanel();
    expect(notified()).toEqual(["Sleep protection is live"]);
  });

  it("applies only the most recently started load", async () => {
    const night = serveNight(world());
    await showPanel();
    night.hold();
    await focusWindow();
    night.world.attempts = [makeAttempt("scheduled", new Date(EVENING.getTime() + 30 * MINUTE))];
    await focusWindow();
    night.held[1]!.release();
    await settle();
    night.held[0]!.release();
    await settle();
    expect(summary()).toContain("Scheduled");
  });

  it("keeps an armed night when a load started before arming finishes after it", async () => {
    const night = serveNight(world());
    await showPanel();
    night.hold();
    await focusWindow();
    night.armsWith(makeAttempt("scheduled", new Date(EVENING.getTime() + 30 * MINUTE)));
    fireEvent.click(screen.getByRole("button", { name: "Protect tonight" }));
    await settle();
    night.held[0]!.release();
    await settle();
    expect(summary()).toContain("Armed");
  });

  it("opens no overlay after the panel is gone", async () => {
    const night = serveNight(world());
    night.hold();
    const view = await showPanel();
    night.world.attempts = [makeAttempt("running", new Date(EVENING.getTime() - MINUTE))];
    view.unmount();
    night.held[0]!.release();
    await settle();
    expect(notified()).toEqual([]);
    expect(overlays()).toEqual({ lock: 0, focus: 0 });
  });
});

describe("arming and skipping", () => {
  it("arms once however often it is clicked: armed and soon, and the focus overlay at once", async () => {
    const night = serveNight(world());
    night.armsWith(makeAttempt("scheduled", new Date(EVENING.getTime() + 2 * 60 * MINUTE)));
    await showPanel();
    const protect = screen.getByRole("button", { name: "Protect tonight" });
    fireEvent.click(protect);
    fireEvent.click(protect);
    expect(protect).toHaveTextContent("Arming");
    expect(protect).toBeDisabled();
    await settle();
    expect(requestTonightProtection).toHaveBeenCalledTimes(1);
    expect(vi.mocked(notifyDesktop).mock.calls[0]).toEqual(["Sleep protection armed", "Kova will protect 23:00-01:00 tonight."]);
    expect(notified()).toEqual(["Sleep protection armed", "Sleep protection soon"]);
    expect(overlays()).toEqual({ lock: 0, focus: 1 });
    expect(summary()).toContain("Scheduled · 23:00-01:00");
    expect(summary()).toContain("Armed");
    expect(screen.getByRole("region", { name: "Night loop details" })).toBeInTheDocument();
  });

  it("keeps arming when the desktop refuses the notification and the overlay", async () => {
    const night = serveNight(world());
    night.armsWith(makeAttempt("scheduled", new Date(EVENING.getTime() + 2 * 60 * MINUTE)));
    vi.mocked(notifyDesktop).mockRejectedValue(new Error("no daemon"));
    vi.mocked(showFocusOverlay).mockRejectedValue(new Error("no window"));
    await showPanel();
    fireEvent.click(screen.getByRole("button", { name: "Protect tonight" }));
    await settle();
    expect(summary()).toContain("Armed");
    expect(console.warn).toHaveBeenCalledWith("Failed to send desktop notification");
    expect(console.warn).toHaveBeenCalledWith("Failed to show desktop focus overlay");
  });

  it.each([
    {
      action: "Protect tonight",
      attempts: () => [],
      fail: () => vi.mocked(requestTonightProtection).mockRejectedValue(new Error("down")),
      text: "I could not start tonight yet.",
      warning: "Failed to run night loop",
    },
    {
      action: "Skip",
      attempts: () => [makeAttempt("scheduled", new Date(EVENING.getTime() + 30 * MINUTE))],
      fail: () => vi.mocked(updateAttempt).mockRejectedValue(new Error("down")),
      text: "I could not skip tonight yet.",
      warning: "Failed to skip night loop",
    },
  ])("a failing $action shows why and keeps the panel", async ({ action, attempts, fail, text, warning }) => {
    serveNight(world({ attempts: attempts() }));
    fail();
    await showPanel();
    fireEvent.click(screen.getByRole("button", { name: "Expand night loop" }));
    fireEvent.click(screen.getAllByRole("button", { name: action }).at(-1)!);
    await settle();
    expect(screen.getByRole("alert")).toHaveTextContent(text);
    expect(console.warn).toHaveBeenCalledWith(warning);
    expect(summary()).toContain("Sleep protection tonight");
  });

  it("skipping hides the panel and tells the others", async () => {
    serveNight(world({ attempts: [makeAttempt("scheduled", new Date(EVENING.getTime() + 30 * MINUTE))] }));
    const changed = vi.fn();
    window.addEventListener("Kova:goal-loops-changed", changed);
    const view = await showPanel();
    fireEvent.click(screen.getByRole("button", { name: "Expand night loop" }));
    fireEvent.click(screen.getByRole("button", { name: "Skip" }));
    await settle();
    window.removeEventListener("Kova:goal-loops-changed", changed);
    expect(view.container).toBeEmptyDOMElement();
    expect(changed).toHaveBeenCalledTimes(1);
    expect(vi.mocked(listGoalAttempts).mock.calls.length).toBeGreaterThan(1);
  });
});
