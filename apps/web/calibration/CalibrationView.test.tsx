import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { MemoryRouter, Route, Routes, useLocation, useNavigationType } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import CalibrationView from "./CalibrationView";
import { createCalibration } from "../service/calibration";
import { SleepSlider } from "./SleepSlider";
import { fakeCalibrationService } from "./testing/fakeCalibrationService";
import type { AxisWindow } from "./sleepAxis";

const service = vi.hoisted(() => ({ current: null as unknown as ReturnType<typeof fakeCalibrationService> }));

vi.mock("../service/calibration", async (original) => ({
  ...(await original<typeof import("../service/calibration")>()),
  getCalibration: () => service.current.getCalibration(),
  updateCalibration: (change: never) => service.current.updateCalibration(change),
  createCalibration: vi.fn(),
  activateCalibration: vi.fn(),
  completeOnboarding: vi.fn(),
}));
vi.mock("../service/account", async (original) => ({
  ...(await original<typeof import("../service/account")>()),
  getSession: vi.fn(() => new Promise(() => undefined)),
}));

const visited: string[] = [];

function LocationProbe() {
  const location = useLocation();
  const type = useNavigationType();
  visited.push(`${type} ${location.pathname}${location.search}`);
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

function renderFlow(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/onboarding" element={<CalibrationView />} />
        <Route path="/settings/profile" element={<h1>Profile</h1>} />
      </Routes>
      <LocationProbe />
    </MemoryRouter>,
  );
}

const address = () => screen.getByTestId("location").textContent;

async function settleLoad() {
  await act(async () => service.current.load[0]?.resolve(service.current.stored));
}

beforeEach(() => {
  service.current = fakeCalibrationService();
  visited.length = 0;
});

afterEach(() => {
  vi.useRealTimers();
});

describe("the step in the address", () => {
  it.each([
    ["no step", "/onboarding", "Set your first health goal.", "/onboarding"],
    ["an unknown step", "/onboarding?step=nowhere", "Set your first health goal.", "/onboarding?step=arrival"],
    ["a question step", "/onboarding?step=context", "Tell Kova a bit about you.", "/onboarding?step=context"],
    ["edit mode", "/onboarding?step=friction&edit=1", "What gets in the way?", "/onboarding?step=friction&edit=1"],
  ])("%s", async (_case, path, heading, shown) => {
    renderFlow(path);
    await settleLoad();
    expect(screen.getByRole("heading", { level: 1, name: heading })).toBeInTheDocument();
    expect(address()).toBe(shown);
    // Rewriting the address never leaves a history entry of its own.
    expect(visited.filter((entry) => entry.startsWith("PUSH"))).toEqual([]);
  });

  it("Back goes to the step before, as a new history entry", async () => {
    renderFlow("/onboarding?step=focus");
    await settleLoad();
    await userEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(address()).toBe("/onboarding?step=arrival");
    expect(screen.getByRole("heading", { name: "Set your first health goal." })).toBeInTheDocument();
  });

  it("edit mode has Save and a way back to the profile instead of Back and the rail", async () => {
    renderFlow("/onboarding?step=style&edit=1");
    await settleLoad();
    expect(screen.queryByRole("button", { name: "Back" })).toBeNull();
    expect(screen.queryByRole("progressbar")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Cancel and return to profile" }));
    expect(screen.getByRole("heading", { name: "Profile" })).toBeInTheDocument();
    expect(service.current.changes).toEqual([]);
  });
});

describe("beginning", () => {
  it("starts a new calibration with the answers cleared, and the draft from scratch", async () => {
    renderFlow("/onboarding");
    await settleLoad();
    await userEvent.click(screen.getByRole("button", { name: "Begin calibration" }));
    expect(createCalibration).toHaveBeenCalledTimes(1);
    expect(service.current.changes[0]?.change).toEqual({ focus: [], contexts: [], frictionNote: null });
    await act(async () => service.current.changes[0]?.resolve(service.current.stored));
    expect(address()).toBe("/onboarding?step=focus");
    // The stored focus was sleep and stress; a new beginning shows none chosen.
    expect(screen.getByRole("button", { name: /^Sleep/ })).toHaveAttribute("aria-pressed", "false");
  });

  it("stays on arrival and says so when the service cannot start one", async () => {
    vi.mocked(createCalibration).mockRejectedValueOnce(new TypeError("Failed to fetch"));
    renderFlow("/onboarding");
    await settleLoad();
    await userEvent.click(screen.getByRole("button", { name: "Begin calibration" }));
    expect(screen.getByRole("alert")).toHaveTextContent("I could not start a durable calibration yet.");
    expect(address()).toBe("/onboarding");
  });
});

describe("saving the answers", () => {
  it("keeps one save in flight; the latest answers are what is stored, with one move on", async () => {
    renderFlow("/onboarding?step=friction");
    await settleLoad();
    const cont = screen.getByRole("button", { name: "Continue →" });
    await userEvent.click(screen.getByRole("button", { name: /^Stress/ }));
    await userEvent.click(cont);
    await userEvent.click(cont); // the same answers again: nothing more is sent
    await userEvent.click(screen.getByRole("button", { name: /^Work-life balance/ }));
    await userEvent.click(cont);
    // The service would answer the second save first, but it has not been asked yet.
    expect(service.current.changes).toHaveLength(1);
    await act(async () => service.current.changes[0]?.resolve(service.current.stored));
    expect(service.current.changes).toHaveLength(2);
    expect(service.current.changes[1]?.change).toEqual({ contexts: ["screen", "stress", "work"], frictionNote: null });
    expect(address()).toBe("/onboarding?step=friction");
    await act(async () => service.current.changes[1]?.resolve(service.current.stored));
    expect(service.current.stored.contexts).toEqual(["screen", "stress", "work"]);
    expect(address()).toBe("/onboarding?step=style");
    expect(visited.filter((entry) => entry.startsWith("PUSH"))).toEqual(["PUSH /onboarding?step=style"]);
  });

  it("shows the service's own words for a refused answer, and the fixed sentence otherwise", async () => {
    renderFlow("/onboarding?step=friction");
    await settleLoad();
    await userEvent.type(screen.getByLabelText("In your own words"), "x");
    await userEvent.click(screen.getByRole("button", { name: "Continue →" }));
    const { ApiError } = await import("../service/client");
    await act(async () =>
      service.current.changes[0]?.reject(
        new ApiError("PATCH", "/api/onboarding/calibration", 400, '{"error":"Expected 0 to 500 characters."}'),
      ),
    );
    expect(screen.getByRole("alert")).toHaveTextContent("Expected 0 to 500 characters.");
    await userEvent.click(screen.getByRole("button", { name: "Continue →" }));
    expect(screen.queryByRole("alert")).toBeNull();
    await act(async () => service.current.changes[1]?.reject(new TypeError("Failed to fetch")));
    expect(screen.getByRole("alert")).toHaveTextContent("I could not save this step yet. Try again in a moment.");
  });

  it("edit mode saves the week alone and returns to the profile", async () => {
    renderFlow("/onboarding?step=context&edit=1");
    await settleLoad();
    expect(screen.queryByLabelText("Date of birth")).toBeNull();
    // No training days stored: switching "No fixed schedule" off offers Monday, Wednesday and Friday.
    const [, trainingSwitch] = screen.getAllByRole("switch", { name: "No fixed schedule" });
    expect(trainingSwitch).toBeChecked();
    await userEvent.click(trainingSwitch!);
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(Object.keys(service.current.changes[0]?.change ?? {})).toEqual(["week"]);
    expect(service.current.changes[0]?.change.week?.trainingDays).toEqual([1, 3, 5]);
    await act(async () => service.current.changes[0]?.resolve(service.current.stored));
    expect(screen.getByRole("heading", { name: "Profile" })).toBeInTheDocument();
  });
});

describe("before the stored answers are in", () => {
  it("keeps the steps inactive, then shows the stored answers", async () => {
    renderFlow("/onboarding?step=focus");
    const sleep = screen.getByRole("button", { name: /^Sleep/ });
    expect(sleep).toBeDisabled();
    await settleLoad();
    expect(sleep).toBeEnabled();
    expect(sleep).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: /^Stress load/ })).toHaveAttribute("aria-pressed", "true");
  });

  it("edit mode cannot save defaults over answers it never read", async () => {
    renderFlow("/onboarding?step=style&edit=1");
    expect(screen.getByRole("button", { name: "Save" })).toBeDisabled();
    await act(async () => service.current.load[0]?.reject(new TypeError("Failed to fetch")));
    expect(screen.getByRole("alert")).toHaveTextContent("Onboarding is not saving yet. Check the API connection.");
    expect(screen.getByRole("button", { name: "Save" })).toBeDisabled();
  });

  it("the save step waits for a focus, and with none goes to the focus step", async () => {
    service.current = fakeCalibrationService({ focus: [] });
    renderFlow("/onboarding?step=save");
    expect(screen.queryByRole("heading", { level: 1 })).toBeNull();
    await settleLoad();
    expect(address()).toBe("/onboarding?step=focus");
    expect(visited.at(-1)).toBe("REPLACE /onboarding?step=focus");
  });
});

describe("the crafting interlude", () => {
  it("deals its cards every 480 ms, types at 28 ms a character and moves to save in place of itself", async () => {
    vi.useFakeTimers();
    renderFlow("/onboarding?step=crafting");
    await settleLoad();
    const texts = () => [...document.querySelectorAll(".crafting-card-text")].map((card) => card.textContent);
    expect(texts()).toEqual(["▍"]);
    // Typing starts at 620 ms; the fifth character is out by the tick after 620 + 4 × 28 ms.
    act(() => vi.advanceTimersByTime(760));
    expect(texts()[0]).toBe("11:30▍");
    act(() => vi.advanceTimersByTime(480 * 4 - 760 + 28));
    expect(texts()).toHaveLength(5);
    act(() => vi.advanceTimersByTime(2500));
    expect(texts()).toEqual([
      "11:30 PM to 7:00 AM (7h 30m)▍",
      "Sleep▍",
      "Screens & scrolling▍",
      "No schedule▍",
      "Nudge · Direct · Evening▍",
    ]);
    act(() => vi.advanceTimersByTime(5500 - 480 * 4 - 28 - 2500));
    expect(address()).toBe("/onboarding?step=save");
    expect(visited.at(-1)).toBe("REPLACE /onboarding?step=save");
  });
});

function ControlledSlider({ initial }: { initial: AxisWindow }) {
  const [window, setWindow] = useState(initial);
  return <SleepSlider value={window} onChange={setWindow} />;
}

describe("the sleep slider", () => {
  it("keeps the bedtime one step before a wake time of 07:00", () => {
    render(<ControlledSlider initial={{ start: 660, end: 1140 }} />);
    const bedtime = screen.getByRole("slider", { name: "Bedtime" });
    fireEvent.change(bedtime, { target: { value: "1125" } });
    expect(bedtime).toHaveValue("1125");
    expect(bedtime).toHaveAttribute("aria-valuetext", "6:45 AM");
    fireEvent.change(bedtime, { target: { value: "1135" } });
    expect(bedtime).toHaveValue("1125");
  });

  it.each([
    ["Bedtime", "ArrowLeft", "645", "10:45 PM"],
    ["Bedtime", "ArrowUp", "675", "11:15 PM"],
    ["Bedtime", "PageUp", "720", "12:00 AM"],
    ["Bedtime", "End", "1125", "6:45 AM"],
    ["Wake time", "ArrowRight", "1155", "7:15 AM"],
    ["Wake time", "Home", "675", "11:15 PM"],
    ["Wake time", "End", "1440", "12:00 PM"],
  ])("%s moves by keyboard: %s", async (name, key, value, text) => {
    render(<ControlledSlider initial={{ start: 660, end: 1140 }} />);
    const handle = screen.getByRole("slider", { name });
    handle.focus();
    await userEvent.keyboard(`{${key}}`);
    expect(handle).toHaveValue(value);
    expect(handle).toHaveAttribute("aria-valuetext", text);
  });
});
