import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getDeviceCapabilities, getLocalScreenTimeSummary, openExternal } from "../desktop/bridge";
import { linuxCapabilities } from "../desktop/testing/capabilities";
import { ApiError } from "../service/client";
import {
  connectGarmin,
  deleteWeatherLocation,
  getStravaStatus,
  getWeatherPreview,
  getWeatherStatus,
  saveWeatherLocation,
  type StravaStatus,
  type WeatherPreview,
} from "../service/connectors";
import ConnectorsView from "./ConnectorsView";
import { stravaStatus, weatherContext, weatherStatus } from "./testing/connectorRecords";

vi.mock("../service/connectors", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/connectors")>()),
  connectGarmin: vi.fn(),
  getWeatherPreview: vi.fn(),
  getWeatherStatus: vi.fn(),
  saveWeatherLocation: vi.fn(),
  deleteWeatherLocation: vi.fn(),
  getStravaStatus: vi.fn(),
  disconnectStrava: vi.fn(),
}));
vi.mock("../desktop/bridge", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../desktop/bridge")>()),
  getDeviceCapabilities: vi.fn(),
  getLocalScreenTimeSummary: vi.fn(),
  openExternal: vi.fn(),
}));

const SERVICE_ORIGIN = "http://127.0.0.1:8000";

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

function positionError(code: number): GeolocationPositionError {
  return { code, message: `position error ${code}`, PERMISSION_DENIED: 1, POSITION_UNAVAILABLE: 2, TIMEOUT: 3 };
}

type PositionAnswer = GeolocationPosition | GeolocationPositionError;

function installGeolocation(...answers: PositionAnswer[]) {
  const getCurrentPosition = vi.fn(
    (success: PositionCallback, failure: PositionErrorCallback | null | undefined, options?: PositionOptions) => {
      void options;
      const answer = answers.shift();
      if (answer && "coords" in answer) success(answer);
      else if (answer) failure?.(answer);
    },
  );
  vi.stubGlobal("navigator", { ...navigator, geolocation: { getCurrentPosition } });
  return getCurrentPosition;
}

const amsterdam = {
  coords: { latitude: 52.37, longitude: 4.9, accuracy: 35, altitude: null, heading: Number.NaN, speed: 0 },
  timestamp: Date.UTC(2025, 2, 4, 8, 15),
} as unknown as GeolocationPosition;

function renderView(typing: Parameters<typeof userEvent.setup>[0] = {}) {
  const view = render(
    <MemoryRouter initialEntries={["/settings/connectors"]}>
      <ConnectorsView />
    </MemoryRouter>,
  );
  return { ...view, user: userEvent.setup({ delay: null, ...typing }) };
}

function card(name: string) {
  return within(screen.getByRole("region", { name }));
}

const connectedPreview = (): WeatherPreview => ({ status: weatherStatus(), context: weatherContext() });

beforeEach(() => {
  vi.mocked(getWeatherPreview).mockResolvedValue(connectedPreview());
  vi.mocked(getStravaStatus).mockResolvedValue(stravaStatus());
  vi.mocked(getDeviceCapabilities).mockResolvedValue(null);
  vi.mocked(openExternal).mockResolvedValue();
});

afterEach(() => {
  vi.resetAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

// The first render of the page loads every card's module, which a busy machine takes seconds for.
describe("Garmin card", { timeout: 20_000 }, () => {
  async function submitLogin(reply: () => Promise<Awaited<ReturnType<typeof connectGarmin>>>) {
    vi.mocked(connectGarmin).mockImplementation(reply);
    const { user } = renderView();
    const garmin = card("Garmin");
    await user.click(garmin.getByRole("button", { name: "Connect" }));
    expect(garmin.getByLabelText("Garmin e-mail")).toHaveFocus();
    await user.paste("ana@example.com");
    await user.click(garmin.getByLabelText("Garmin password"));
    await user.paste("secret");
    await user.click(garmin.getByRole("button", { name: "Connect Garmin →" }));
    return garmin;
  }

  const notConnected = { connected: false, email: null, savedAt: null };

  it.each([
    ["a refusal naming invalid input", () => Promise.resolve({ status: notConnected, error: "INVALID login" }), "Invalid credentials. Double-check and try again."],
    ["a refusal no rule knows", () => Promise.resolve({ status: notConnected, error: "Account locked" }), "Account locked"],
    ["a refusal without a reason", () => Promise.resolve({ status: notConnected, error: null }), "Login failed. Please try again."],
    ["a 429 failure", () => Promise.reject(new ApiError("POST", "/api/garmin/connect", 429, "{}")), "Garmin is rate-limiting this IP. Wait 15-30 minutes and try again — don't retry in a loop, it makes it worse."],
    ["a network failure", () => Promise.reject(new TypeError("Failed to fetch")), "Failed to fetch"],
  ])("shows %s after the mark", async (_case, reply, text) => {
    const garmin = await submitLogin(reply);
    expect(await garmin.findByRole("alert")).toHaveTextContent(`◇ ${text}`);
    expect(garmin.getByRole("alert").textContent).toBe(`◇  ${text}`);
    expect(garmin.getByLabelText("Garmin password")).toHaveValue("secret");
  });

  it("sends once, shows progress and clears only the password on success", async () => {
    const reply = deferred<Awaited<ReturnType<typeof connectGarmin>>>();
    const garmin = await submitLogin(() => reply.promise);
    const submit = garmin.getByRole("button", { name: "Connecting…" });
    expect(submit).toBeDisabled();
    expect(garmin.getByLabelText("Garmin e-mail")).toBeDisabled();
    await act(async () => reply.resolve({ status: { connected: true, email: "ana@example.com", savedAt: null }, error: null }));
    expect(connectGarmin).toHaveBeenCalledTimes(1);
    expect(connectGarmin).toHaveBeenCalledWith({ email: "ana@example.com", password: "secret" }, expect.any(AbortSignal));
    expect(garmin.getByLabelText("Garmin password")).toHaveValue("");
    expect(garmin.getByLabelText("Garmin e-mail")).toHaveValue("ana@example.com");
    expect(garmin.queryByRole("alert")).toBeNull();
    expect(garmin.getByRole("button", { name: "Connect Garmin →" })).toBeDisabled();
  });
});

describe("Google Calendar card", () => {
  it("opens the service's connection page under its own window name", async () => {
    const { user } = renderView();
    await user.click(card("Google Calendar").getByRole("button", { name: "Connect" }));
    expect(openExternal).toHaveBeenCalledWith(`${SERVICE_ORIGIN}/api/calendar/connect`, "Kova-calendar-connect");
  });
});

describe("Weather card", () => {
  it("shows the connected place's tiles, risks and last update", async () => {
    renderView();
    const weather = card("Weather & daylight");
    expect(weather.getByText("Checking")).toBeInTheDocument();
    expect(await weather.findByText("Connected")).toBeInTheDocument();
    expect(weather.getByRole("button", { name: "Refresh location" })).toBeEnabled();
    expect(weather.getByText("18C")).toBeInTheDocument();
    expect(weather.getByText("Partly cloudy")).toBeInTheDocument();
    expect(weather.getByText("07:30-08:30")).toBeInTheDocument();
    expect(weather.getByText("Showers later")).toBeInTheDocument();
    for (const chip of ["Heat: low", "Rain: medium", "Wind: low", "UV: high", "Night heat: low"]) {
      expect(weather.getByText(chip)).toBeInTheDocument();
    }
    expect(weather.getByText(/^Last location update: (?!Never)/)).toBeInTheDocument();
  });

  it("shows 'weather ready' and pending windows without temperatures", async () => {
    const context = weatherContext();
    context.current.feelsLikeC = null;
    context.current.temperatureC = null;
    context.daylight.morningLightWindow = null;
    context.outdoorWindow = null;
    vi.mocked(getWeatherPreview).mockResolvedValue({ status: weatherStatus(), context });
    renderView();
    const weather = card("Weather & daylight");
    expect(await weather.findByText("weather ready")).toBeInTheDocument();
    expect(weather.getAllByText("pending")).toHaveLength(2);
  });

  it.each([
    ["the status can still be read", true, "ApiError: GET /api/weather/preview 502", "Needs access"],
    ["the status fails too", false, "GET /api/weather/preview 502", "Needs access"],
  ])("reports a failed preview when %s", async (_case, statusReads, text, chip) => {
    vi.mocked(getWeatherPreview).mockRejectedValue(new ApiError("GET", "/api/weather/preview", 502, ""));
    if (statusReads) vi.mocked(getWeatherStatus).mockResolvedValue(weatherStatus());
    else vi.mocked(getWeatherStatus).mockRejectedValue(new ApiError("GET", "/api/weather/status", 502, ""));
    renderView();
    const weather = card("Weather & daylight");
    expect(await weather.findByRole("alert")).toHaveTextContent(new RegExp(`^${text}$`));
    expect(weather.getByText(chip)).toBeInTheDocument();
  });

  it("saves a shared position as the live location", async () => {
    vi.mocked(getWeatherPreview).mockResolvedValue({ status: weatherStatus({ connected: false, location: null }), context: null });
    vi.mocked(saveWeatherLocation).mockResolvedValue(connectedPreview());
    const ask = installGeolocation(amsterdam);
    const { user } = renderView();
    const weather = card("Weather & daylight");
    expect(await weather.findByText("Ready")).toBeInTheDocument();
    expect(weather.getByText(/Kova will ask the browser for location permission/)).toBeInTheDocument();
    await user.click(weather.getByRole("button", { name: "Share location" }));
    expect(await weather.findByText("Connected")).toBeInTheDocument();
    expect(ask.mock.calls[0]?.[2]).toEqual({ enableHighAccuracy: true, maximumAge: 300_000, timeout: 12_000 });
    expect(saveWeatherLocation).toHaveBeenCalledWith({
      latitude: 52.37,
      longitude: 4.9,
      accuracyM: 35,
      altitudeM: null,
      headingDeg: null,
      speedMps: 0,
      timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      label: "Live location",
      source: "browser_geolocation",
      capturedAt: "2025-03-04T08:15:00.000Z",
    });
  });

  it.each([
    ["a refusal", positionError(1), "Location permission was denied."],
    ["no position", positionError(2), "Location is unavailable on this device."],
    ["the time limit", positionError(3), "Location took too long to resolve."],
    ["no position service", "no service", "Browser geolocation is not available here."],
    ["a failed save", "save fails", "POST /api/weather/location 500"],
  ] as const)("reports %s as %j", async (_case, answer, text) => {
    if (answer === "no service") vi.stubGlobal("navigator", { ...navigator, geolocation: undefined });
    else if (answer === "save fails") {
      installGeolocation(amsterdam);
      vi.mocked(saveWeatherLocation).mockRejectedValue(new ApiError("POST", "/api/weather/location", 500, ""));
    } else installGeolocation(answer);
    const { user } = renderView();
    const weather = card("Weather & daylight");
    await user.click(await weather.findByRole("button", { name: "Refresh location" }));
    expect(await weather.findByRole("alert")).toHaveTextContent(text);
  });

  it("keeps the earlier status through a refusal for the next attempt", async () => {
    const second = deferred<PositionAnswer>();
    const ask = installGeolocation(positionError(1));
    const { user } = renderView();
    const weather = card("Weather & daylight");
    await user.click(await weather.findByRole("button", { name: "Refresh location" }));
    expect(await weather.findByText("Needs access")).toBeInTheDocument();
    expect(weather.getByRole("button", { name: "Share location" })).toBeEnabled();
    expect(weather.getByText("Location permission was denied.")).toBeInTheDocument();
    expect(weather.queryByText("18C")).toBeNull();

    ask.mockImplementationOnce((success, failure) => {
      void second.promise.then((answer) => ("coords" in answer ? success(answer) : failure?.(answer)));
    });
    await user.click(weather.getByRole("button", { name: "Share location" }));
    // The saved place is still connected while the device looks again, so its tiles come back.
    expect(weather.getByText("Locating", { selector: ".chip" })).toBeInTheDocument();
    expect(weather.getByRole("button", { name: "Locating" })).toBeDisabled();
    expect(weather.getByText(/^Last location update: (?!Never)/)).toBeInTheDocument();
    await act(async () => second.resolve(positionError(1)));
    expect(weather.getByText("Needs access")).toBeInTheDocument();
  });

  it("disconnects to a ready card without tiles", async () => {
    vi.mocked(deleteWeatherLocation).mockResolvedValue(weatherStatus({ connected: false, location: null }));
    const { user } = renderView();
    const weather = card("Weather & daylight");
    await user.click(await weather.findByRole("button", { name: "Disconnect" }));
    expect(await weather.findByText("Ready")).toBeInTheDocument();
    expect(weather.getByRole("button", { name: "Share location" })).toBeEnabled();
    expect(weather.queryByRole("button", { name: "Refresh weather" })).toBeNull();
  });

  it("reports a failed disconnect instead of staying on Checking", async () => {
    vi.mocked(deleteWeatherLocation).mockRejectedValue(new ApiError("DELETE", "/api/weather/location", 500, ""));
    const { user } = renderView();
    const weather = card("Weather & daylight");
    await user.click(await weather.findByRole("button", { name: "Disconnect" }));
    expect(await weather.findByRole("alert")).toHaveTextContent("DELETE /api/weather/location 500");
    expect(weather.getByText("Needs access")).toBeInTheDocument();
  });

  it("ignores a preview that arrives after the view has gone, and aborts its request", async () => {
    const preview = deferred<WeatherPreview>();
    vi.mocked(getWeatherPreview).mockReturnValue(preview.promise);
    const { unmount } = renderView();
    const signal = vi.mocked(getWeatherPreview).mock.calls[0]?.[0];
    unmount();
    expect(signal?.aborted).toBe(true);
    const errors = vi.spyOn(console, "error");
    await act(async () => preview.resolve(connectedPreview()));
    expect(errors).not.toHaveBeenCalled();
  });
});

describe("Screen Time card", () => {
  const summary = {
    daily: [],
    top_apps: [],
    today_apps: ["Mail", "Safari", "Slack", "Music", "Notes", "Maps"].map((name, index) => ({
      name,
      category: "other",
      minutes: 60 - index,
      formatted: `${60 - index}m`,
    })),
    total_today_min: 182.4,
  };

  it("waits for the desktop outside the host", async () => {
    renderView();
    const screenTime = card("Screen Time");
    await waitFor(() => expect(getDeviceCapabilities).toHaveBeenCalledTimes(1));
    expect(screenTime.getByRole("button", { name: "Later" })).toBeDisabled();
    expect(screenTime.queryByText("linux")).toBeNull();
    expect(
      screenTime.getByText("Screen Time will come from the local companion when the desktop bridge is ready."),
    ).toBeInTheDocument();
  });

  it("reads the local week and shows the totals and four of today's apps", async () => {
    vi.mocked(getDeviceCapabilities).mockResolvedValue(linuxCapabilities);
    const read = deferred<typeof summary>();
    vi.mocked(getLocalScreenTimeSummary).mockReturnValue(read.promise);
    const { user } = renderView();
    const screenTime = card("Screen Time");
    expect(await screenTime.findByText("linux")).toBeInTheDocument();
    expect(screenTime.getByText("The desktop app can host the local Screen Time bridge on this device.")).toBeInTheDocument();
    await user.click(screenTime.getByRole("button", { name: "Read local" }));
    expect(screenTime.getByRole("button", { name: "Reading" })).toBeDisabled();
    await act(async () => read.resolve(summary));
    expect(screenTime.getByText("Today: 182 min")).toBeInTheDocument();
    expect(screenTime.getByText("Night: 0 min")).toBeInTheDocument();
    expect(screenTime.getAllByText(/ · \d+m$/).map((chip) => chip.textContent)).toEqual([
      "Mail · 60m",
      "Safari · 59m",
      "Slack · 58m",
      "Music · 57m",
    ]);
    expect(getLocalScreenTimeSummary).toHaveBeenCalledWith(expect.stringMatching(/^\d{4}-\d{2}-\d{2}$/), 7);
  });

  it("keeps a summary once read when a later read fails, and explains a first failure", async () => {
    vi.mocked(getDeviceCapabilities).mockResolvedValue(linuxCapabilities);
    vi.mocked(getLocalScreenTimeSummary).mockRejectedValueOnce(new Error("uv exited with status 2"));
    const warnings = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { user } = renderView();
    const screenTime = card("Screen Time");
    await user.click(await screenTime.findByRole("button", { name: "Read local" }));
    expect(await screenTime.findByRole("alert")).toHaveTextContent(
      "Kova could not read local Screen Time yet. Check Full Disk Access and the local bridge setup.",
    );
    expect(warnings).toHaveBeenCalledWith("Failed to read local Screen Time", expect.any(Error));

    vi.mocked(getLocalScreenTimeSummary).mockResolvedValueOnce(summary);
    await user.click(screenTime.getByRole("button", { name: "Read local" }));
    expect(await screenTime.findByText("Today: 182 min")).toBeInTheDocument();
    vi.mocked(getLocalScreenTimeSummary).mockRejectedValueOnce(new Error("again"));
    await user.click(screenTime.getByRole("button", { name: "Read local" }));
    await waitFor(() => expect(screenTime.getByRole("button", { name: "Read local" })).toBeEnabled());
    expect(screenTime.getByText("Today: 182 min")).toBeInTheDocument();
    expect(screenTime.queryByRole("alert")).toBeNull();
  });

  it("does nothing when the desktop cannot read Screen Time", async () => {
    vi.mocked(getDeviceCapabilities).mockResolvedValue({ ...linuxCapabilities, canReadScreenTime: false });
    const { user } = renderView();
    const screenTime = card("Screen Time");
    await user.click(await screenTime.findByRole("button", { name: "Read local" }));
    expect(getLocalScreenTimeSummary).not.toHaveBeenCalled();
    expect(
      screenTime.getByText("The desktop app is running, but Screen Time reading is only available on macOS for now."),
    ).toBeInTheDocument();
  });

  it("gives up on a read that never answers after a minute", async () => {
    vi.mocked(getDeviceCapabilities).mockResolvedValue(linuxCapabilities);
    vi.mocked(getLocalScreenTimeSummary).mockReturnValue(new Promise(() => undefined));
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { user } = renderView({ advanceTimers: vi.advanceTimersByTime });
    const screenTime = card("Screen Time");
    await user.click(await screenTime.findByRole("button", { name: "Read local" }));
    await act(async () => vi.advanceTimersByTime(59_000));
    expect(screenTime.getByRole("button", { name: "Reading" })).toBeDisabled();
    await act(async () => vi.advanceTimersByTime(1_000));
    expect(screenTime.getByRole("alert")).toHaveTextContent("Kova could not read local Screen Time yet.");
    expect(screenTime.getByRole("button", { name: "Read local" })).toBeEnabled();
  });

  describe("asks for the device's own date", () => {
    const zone = process.env.TZ;
    afterEach(() => {
      process.env.TZ = zone;
    });

    it.each([
      ["Pacific/Kiritimati", "2025-03-04T09:30:00Z", "2025-03-04"],
      ["Pacific/Kiritimati", "2025-03-04T10:30:00Z", "2025-03-05"],
      ["America/Los_Angeles", "2025-03-05T07:30:00Z", "2025-03-04"],
    ])("in %s at %s", async (timeZone, instant, date) => {
      process.env.TZ = timeZone;
      vi.useFakeTimers({ toFake: ["Date"] });
      vi.setSystemTime(new Date(instant));
      vi.mocked(getDeviceCapabilities).mockResolvedValue(linuxCapabilities);
      vi.mocked(getLocalScreenTimeSummary).mockResolvedValue(summary);
      const { user } = renderView();
      await user.click(await card("Screen Time").findByRole("button", { name: "Read local" }));
      expect(getLocalScreenTimeSummary).toHaveBeenCalledWith(date, 7);
    });
  });
});

describe("Strava card", () => {
  it.each([
    [stravaStatus({ configured: false }), "Missing keys", "Connect"],
    [stravaStatus(), "Ready", "Connect"],
    [stravaStatus({ connected: true, athlete_name: "Ana", scopes: ["read", "activity:read_all"] }), "Connected", "Reconnect"],
  ])("shows status %# as %s with %s", async (status, chip, action) => {
    vi.mocked(getStravaStatus).mockResolvedValue(status);
    const { user } = renderView();
    const strava = card("Strava");
    expect(await strava.findByText(chip)).toBeInTheDocument();
    await user.click(strava.getByRole("button", { name: action }));
    expect(openExternal).toHaveBeenCalledWith(`${SERVICE_ORIGIN}/api/strava/connect`, "Kova-strava-connect");
  });

  it("shows the athlete and reports a failed load", async () => {
    vi.mocked(getStravaStatus).mockResolvedValueOnce(stravaStatus({ connected: true }));
    const { user } = renderView();
    const strava = card("Strava");
    expect(await strava.findByText("Strava athlete")).toBeInTheDocument();
    expect(strava.getByText("No scopes recorded")).toBeInTheDocument();
    vi.mocked(getStravaStatus).mockRejectedValueOnce(new ApiError("GET", "/api/strava/status", 500, ""));
    await user.click(strava.getByRole("button", { name: "Refresh" }));
    expect(await strava.findByRole("alert")).toHaveTextContent("GET /api/strava/status 500");
    expect(strava.getByText("Error")).toBeInTheDocument();
  });

  it.each([
    ["the service's page reporting success", SERVICE_ORIGIN, { type: "strava:connected" }, 2],
    ["the service's page reporting failure", SERVICE_ORIGIN, { type: "strava:failed" }, 2],
    ["another origin", "https://evil.example", { type: "strava:connected" }, 1],
    ["another type", SERVICE_ORIGIN, { type: "calendar:connected" }, 1],
    ["a plain text message", SERVICE_ORIGIN, "strava:connected", 1],
  ])("reloads for a message from %s only when it qualifies", async (_case, origin, data, loads) => {
    renderView();
    await card("Strava").findByText("Ready");
    await act(async () => {
      window.dispatchEvent(new MessageEvent("message", { origin, data }));
    });
    expect(getStravaStatus).toHaveBeenCalledTimes(loads);
  });

  it("reloads when the window comes back, and applies only the newest answer", async () => {
    const slow = deferred<StravaStatus>();
    const fresh = deferred<StravaStatus>();
    vi.mocked(getStravaStatus).mockReturnValueOnce(slow.promise).mockReturnValueOnce(fresh.promise);
    renderView();
    await act(async () => {
      window.dispatchEvent(new Event("focus"));
    });
    expect(getStravaStatus).toHaveBeenCalledTimes(2);
    await act(async () => fresh.resolve(stravaStatus({ connected: true, athlete_name: "Ana" })));
    await act(async () => slow.resolve(stravaStatus()));
    expect(card("Strava").getByText("Connected")).toBeInTheDocument();
  });
});
