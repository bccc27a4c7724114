import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getSession } from "../service/account";
import { AUTH_CHANGED_EVENT } from "../service/client";
import { activateGoal, GOAL_LOOPS_CHANGED_EVENT, updateGoal, type Goal } from "../service/goals";
import { makeUser } from "../shell/fixtures";
import { FirstPlanCard } from "./FirstPlanCard";
import { goal } from "./testing/coachFixtures";

vi.mock("../service/goals", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/goals")>()),
  activateGoal: vi.fn(),
  updateGoal: vi.fn(),
}));
vi.mock("../service/account", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/account")>()),
  getSession: vi.fn(),
}));

// Everything the card does, in order: service calls, the goal handed back, and the window events.
let steps: string[];
const record = (name: string) => () => steps.push(name);

beforeEach(() => {
  steps = [];
  window.addEventListener(GOAL_LOOPS_CHANGED_EVENT, record("goal-loops-changed"));
  window.addEventListener(AUTH_CHANGED_EVENT, record("auth-changed"));
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.resetAllMocks();
});

function renderCard(shown: Goal, onGoalChange = vi.fn((changed: Goal | null) => steps.push(`changed ${changed?.status ?? "none"}`))) {
  const view = render(<FirstPlanCard goal={shown} userName="Mara" onGoalChange={onGoalChange} onSend={vi.fn()} />);
  return { ...view, onGoalChange, typist: userEvent.setup() };
}

describe("starting the plan", () => {
  it("activates, hands the goal back, announces the loops, then re-reads the account in the background", async () => {
    const proposed = goal();
    vi.mocked(activateGoal).mockImplementation(async () => {
      steps.push("activate");
      return { ...proposed, status: "active" };
    });
    vi.mocked(getSession).mockImplementation(async () => {
      steps.push("session");
      return { user: makeUser() };
    });
    const { typist } = renderCard(proposed);
    await typist.click(screen.getByRole("button", { name: "Start with this" }));
    await waitFor(() => expect(steps).toContain("auth-changed"));
    expect(steps).toEqual(["activate", "changed active", "goal-loops-changed", "session", "auth-changed"]);
  });

  it("a failed account re-read after activation neither shows an error nor holds back the announcement", async () => {
    const proposed = goal();
    vi.mocked(activateGoal).mockResolvedValue({ ...proposed, status: "active" });
    vi.mocked(getSession).mockRejectedValue(new Error("offline"));
    const { typist, rerender, onGoalChange } = renderCard(proposed);
    await typist.click(screen.getByRole("button", { name: "Start with this" }));
    await waitFor(() => expect(console.warn).toHaveBeenCalled());
    expect(steps).toContain("goal-loops-changed");
    expect(screen.queryByRole("alert")).toBeNull();
    rerender(<FirstPlanCard goal={onGoalChange.mock.calls[0]![0]!} userName="Mara" onGoalChange={onGoalChange} onSend={vi.fn()} />);
    expect(screen.getByRole("button", { name: "Started" })).toBeDisabled();
    expect(screen.getByText("Active plan")).toBeInTheDocument();
  });

  it("a failed activation shows the coach's sentence and keeps the card as it was", async () => {
    vi.mocked(activateGoal).mockRejectedValue(new Error("503"));
    const { typist, onGoalChange } = renderCard(goal());
    await typist.click(screen.getByRole("button", { name: "Start with this" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("I could not start this plan yet.");
    expect(onGoalChange).not.toHaveBeenCalled();
    expect(steps).toEqual([]);
    expect(console.warn).toHaveBeenCalledWith("Failed to activate first plan", expect.any(Error));
  });

  it("an active goal is not activated again", async () => {
    renderCard(goal({ status: "active" }));
    expect(screen.getByRole("button", { name: "Started" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Not right" })).toBeDisabled();
  });
});

describe("tuning and dismissing", () => {
  it("sends the trimmed fields with one criterion per non-blank line", async () => {
    const shown = goal();
    vi.mocked(updateGoal).mockImplementation(async (_id, change) => ({ ...shown, ...(change as Partial<Goal>) }));
    const { typist } = renderCard(shown);
    await typist.click(screen.getByRole("button", { name: "Tune" }));
    await typist.clear(screen.getByRole("textbox", { name: "Plan" }));
    await typist.type(screen.getByRole("textbox", { name: "Plan" }), "  Sleep by eleven  ");
    await typist.clear(screen.getByRole("textbox", { name: "Success looks like" }));
    await typist.type(screen.getByRole("textbox", { name: "Success looks like" }), " one {Enter}{Enter}  {Enter}two");
    await typist.click(screen.getByRole("button", { name: "Save tuning" }));
    await waitFor(() => expect(steps).toEqual(["changed proposed"]));
    expect(updateGoal).toHaveBeenCalledWith(shown.id, {
      title: "Sleep by eleven",
      desiredOutcome: shown.desiredOutcome,
      successCriteria: ["one", "two"],
    });
  });

  it("cannot save a blank plan, and a failed save stays in the form", async () => {
    vi.mocked(updateGoal).mockRejectedValue(new Error("400"));
    const { typist } = renderCard(goal());
    await typist.click(screen.getByRole("button", { name: "Tune" }));
    const plan = screen.getByRole("textbox", { name: "Plan" });
    await typist.clear(plan);
    expect(screen.getByRole("button", { name: "Save tuning" })).toBeDisabled();
    await typist.type(plan, "Better");
    await typist.click(screen.getByRole("button", { name: "Save tuning" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("I could not save those edits yet.");
    expect(screen.getByRole("textbox", { name: "Plan" })).toHaveValue("Better");
  });

  it("Not right archives the goal and drops it", async () => {
    const shown = goal();
    vi.mocked(updateGoal).mockResolvedValue({ ...shown, status: "archived" });
    const { typist } = renderCard(shown);
    await typist.click(screen.getByRole("button", { name: "Not right" }));
    await waitFor(() => expect(steps).toEqual(["changed none"]));
    expect(updateGoal).toHaveBeenCalledWith(shown.id, { status: "archived" });
  });

  it("shows the first three success criteria and the facts", () => {
    renderCard(goal({ proactivityLevel: "silent", coachingStyle: "analytical", horizonDays: 21 }));
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "✓Screens away by 23:00",
      "✓Sleep score of 75",
      "✓Wake by 07:00",
    ]);
    expect(screen.getByText("21 days")).toBeInTheDocument();
    expect(screen.getByText("Quiet unless needed")).toBeInTheDocument();
  });
});
