import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, useLocation, useNavigationType } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getSession, logIn, logOut, signUp, type SessionEnvelope, type User } from "../service/account";
import { announceAuthChanged, ApiError } from "../service/client";
import { getGarminStatus } from "../service/connectors";
import { listGoals } from "../service/goals";
import { ShellRoot } from "./AppRoot";
import { makeUser } from "./fixtures";

vi.mock("../service/account", () => ({ getSession: vi.fn(), logIn: vi.fn(), signUp: vi.fn(), logOut: vi.fn() }));
vi.mock("../service/connectors", () => ({ getGarminStatus: vi.fn() }));
// The night loop and the Goals view ask for goals on every signed-in page.
vi.mock("../service/goals", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/goals")>()),
  listGoals: vi.fn(),
}));

const garminStatus = { connected: false, email: null, savedAt: null };
const newcomer = makeUser({ username: null, onboarded: false, email: "new@example.com" });
const regular = makeUser();
const usersByRole = { nobody: null, "a newcomer": newcomer, "an onboarded user": regular };

function LocationProbe() {
  const location = useLocation();
  const navigationType = useNavigationType();
  return (
    <output data-testid="location" data-navigation={navigationType}>
      {location.pathname + location.search}
    </output>
  );
}

function renderShell(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <ShellRoot />
      <LocationProbe />
    </MemoryRouter>,
  );
}

function currentPath(): string {
  return screen.getByTestId("location").textContent ?? "";
}

function signedInAs(user: User | null) {
  vi.mocked(getSession).mockResolvedValue({ user });
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

beforeEach(() => {
  vi.mocked(getGarminStatus).mockResolvedValue(garminStatus);
  vi.mocked(listGoals).mockResolvedValue({ goals: [] });
  signedInAs(null);
});

afterEach(() => {
  vi.resetAllMocks();
  vi.restoreAllMocks();
});

describe("UI root routes", () => {
  it.each([
    ["nobody", "/", "/onboarding"],
    ["nobody", "/somewhere/else", "/onboarding"],
    ["nobody", "/today", "/login"],
    ["nobody", "/settings", "/login"],
    ["nobody", "/login", "/login"],
    ["nobody", "/onboarding", "/onboarding"],
    ["a newcomer", "/login", "/onboarding"],
    ["a newcomer", "/somewhere/else", "/onboarding"],
    ["a newcomer", "/goals", "/goals"],
    ["a newcomer", "/onboarding?step=focus", "/onboarding?step=focus"],
    ["an onboarded user", "/", "/coach"],
    ["an onboarded user", "/login", "/coach"],
    ["an onboarded user", "/onboarding", "/coach"],
    ["an onboarded user", "/onboarding?edit=1", "/onboarding?edit=1"],
    ["an onboarded user", "/settings", "/settings/profile"],
    ["an onboarded user", "/profile", "/settings/profile"],
    ["an onboarded user", "/settings/connectors", "/settings/connectors"],
  ])("sends %s at %s to %s", async (who, from, to) => {
    signedInAs(usersByRole[who as keyof typeof usersByRole]);
    renderShell(from);
    await waitFor(() => expect(screen.queryByRole("status", { name: "Loading" })).not.toBeInTheDocument());
    await waitFor(() => expect(currentPath()).toBe(to));
    if (from !== to) {
      expect(screen.getByTestId("location")).toHaveAttribute("data-navigation", "REPLACE");
    }
  });

  it("shows the layout only to a signed-in user, with the sign-in view for everyone else", async () => {
    renderShell("/login");
    expect(await screen.findByRole("heading", { name: "Sign back in." })).toBeInTheDocument();
    act(() => announceAuthChanged(regular));
    expect(await screen.findByRole("button", { name: "Collapse navigation" })).toBeInTheDocument();
    expect(currentPath()).toBe("/coach");
  });

  it("moves to the sign-in view without a request when the user is signed out elsewhere", async () => {
    signedInAs(regular);
    renderShell("/today");
    await screen.findByRole("button", { name: "Collapse navigation" });
    act(() => announceAuthChanged(null));
    expect(await screen.findByRole("heading", { name: "Sign back in." })).toBeInTheDocument();
    expect(currentPath()).toBe("/login");
    expect(getSession).toHaveBeenCalledTimes(1);
    expect(getGarminStatus).toHaveBeenCalledTimes(1);
  });

  it("turns the home path from onboarding to the coach once onboarding is done", async () => {
    signedInAs(newcomer);
    renderShell("/");
    await waitFor(() => expect(currentPath()).toBe("/onboarding"));
    act(() => announceAuthChanged({ ...newcomer, onboarded: true }));
    await waitFor(() => expect(currentPath()).toBe("/coach"));
  });
});

describe("UI root start-up", () => {
  it.each(["probe", "session"])("keeps the spinner until both requests ended, even when the %s ends first", async (first) => {
    const probe = deferred<typeof garminStatus>();
    const session = deferred<SessionEnvelope>();
    vi.mocked(getGarminStatus).mockReturnValue(probe.promise);
    vi.mocked(getSession).mockReturnValue(session.promise);
    renderShell("/today");
    const [early, late] = first === "probe" ? [probe, session] : [session, probe];
    await act(async () => (early.resolve as (value: unknown) => void)(first === "probe" ? garminStatus : { user: regular }));
    expect(screen.getByRole("status", { name: "Loading" })).toBeInTheDocument();
    await act(async () => (late.resolve as (value: unknown) => void)(first === "probe" ? { user: regular } : garminStatus));
    // The page's own chunk may still be arriving behind a spinner of its own.
    await waitFor(() => expect(screen.queryByRole("status", { name: "Loading" })).not.toBeInTheDocument());
    expect(await screen.findByRole("button", { name: "Collapse navigation" })).toBeInTheDocument();
  });

  it.each([
    ["an error status", new ApiError("GET", "/api/garmin/status", 502, "Bad gateway"), "GET /api/garmin/status 502"],
    ["no connection", new TypeError("Failed to fetch"), "Failed to fetch"],
  ])("shows the unreachable panel for %s, whatever the session gave", async (_case, failure, message) => {
    vi.mocked(getGarminStatus).mockRejectedValue(failure);
    signedInAs(regular);
    renderShell("/coach");
    expect(await screen.findByRole("heading", { name: "Can't reach the API" })).toBeInTheDocument();
    expect(screen.getByText("Taviro")).toBeInTheDocument();
    expect(screen.getByText(message)).toBeInTheDocument();
    expect(screen.getByText(/running on port 8000/)).toBeInTheDocument();
    expect(screen.queryByRole("navigation")).not.toBeInTheDocument();
  });

  it("runs signed out and logs a warning when the session cannot be loaded", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const failure = new ApiError("GET", "/api/auth/me", 500, "");
    vi.mocked(getSession).mockRejectedValue(failure);
    renderShell("/today");
    expect(await screen.findByRole("heading", { name: "Sign back in." })).toBeInTheDocument();
    expect(warn).toHaveBeenCalledWith("Failed to load auth session", failure);
  });

  it("aborts both start-up requests and ignores their results when it goes away", async () => {
    const probe = deferred<typeof garminStatus>();
    const session = deferred<SessionEnvelope>();
    vi.mocked(getGarminStatus).mockReturnValue(probe.promise);
    vi.mocked(getSession).mockReturnValue(session.promise);
    const view = renderShell("/today");
    const probeSignal = vi.mocked(getGarminStatus).mock.calls[0]?.[0];
    const sessionSignal = vi.mocked(getSession).mock.calls[0]?.[0];
    view.unmount();
    expect(probeSignal?.aborted).toBe(true);
    expect(sessionSignal?.aborted).toBe(true);
    await act(async () => {
      probe.resolve(garminStatus);
      session.resolve({ user: regular });
    });
  });
});

describe("sign-in view inside the UI root", () => {
  it.each([
    ["signs up a new user and lands on onboarding", "signup", newcomer, "/onboarding"],
    ["signs in an onboarded user and lands on the coach", "login", regular, "/coach"],
  ])("%s", async (_title, mode, user, landing) => {
    vi.mocked(signUp).mockResolvedValue({ user, sessionToken: "t" });
    vi.mocked(logIn).mockResolvedValue({ user, sessionToken: "t" });
    renderShell("/login");
    const typist = userEvent.setup();
    if (mode === "signup") {
      await typist.click(await screen.findByRole("button", { name: "Create one" }));
    }
    await typist.type(await screen.findByLabelText("Email"), "mara@example.com");
    await typist.type(screen.getByLabelText("Password"), "correct horse");
    await typist.keyboard("{Enter}");
    await waitFor(() => expect(currentPath()).toBe(landing));
    const called = mode === "signup" ? signUp : logIn;
    expect(called).toHaveBeenCalledWith({ email: "mara@example.com", password: "correct horse" });
  });
});

describe("sign-out from the account menu", () => {
  it("signs out and lands on the sign-in view", async () => {
    signedInAs(regular);
    vi.mocked(logOut).mockResolvedValue({ user: null });
    renderShell("/goals");
    const typist = userEvent.setup();
    await typist.click(await screen.findByRole("button", { name: /^Mara/ }));
    await typist.click(screen.getByRole("menuitem", { name: "Log out" }));
    expect(await screen.findByRole("heading", { name: "Sign back in." })).toBeInTheDocument();
    expect(currentPath()).toBe("/login");
  });

  it("shows the failure in the menu and keeps the user signed in", async () => {
    signedInAs(regular);
    let fail!: (reason: unknown) => void;
    vi.mocked(logOut).mockReturnValue(new Promise((_resolve, reject) => (fail = reject)));
    renderShell("/goals");
    const typist = userEvent.setup();
    await typist.click(await screen.findByRole("button", { name: /^Mara/ }));
    await typist.click(screen.getByRole("menuitem", { name: "Log out" }));
    expect(screen.getByRole("menuitem", { name: "Signing out…" })).toBeDisabled();
    await act(async () => fail(new ApiError("POST", "/api/auth/logout", 500, "")));
    expect(screen.getByText("POST /api/auth/logout 500")).toBeInTheDocument();
    expect(screen.getByRole("menuitem", { name: "Log out" })).toBeEnabled();
    expect(currentPath()).toBe("/goals");
  });
});
