import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  closeCurrentWindow,
  deleteSessionToken,
  getDeviceCapabilities,
  getLocalScreenTimeSummary,
  isDesktopHost,
  notifyDesktop,
  openExternal,
  readSessionToken,
  showFocusOverlay,
  showLockOverlay,
  writeSessionToken,
} from "./bridge";
import { linuxCapabilities } from "./testing/capabilities";

const summary = {
  daily: [{ date: "2024-05-01", minutes: 182 }],
  top_apps: [{ name: "Mail", category: "productivity", minutes: 40, formatted: "40m" }],
  today_apps: [],
  total_today_min: 182,
};

type Reply = (args: Record<string, unknown>) => unknown;

// A stand-in for the invoke channel the host injects; any command without a reply fails the test.
function installHost(replies: Record<string, Reply>) {
  const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    const reply = replies[command];
    if (!reply) {
      throw new Error(`unexpected host command ${command}`);
    }
    return reply(args);
  });
  window.__kovaHost = { invoke };
  return invoke;
}

class FakeNotification {
  static permission: NotificationPermission = "default";
  static requestPermission = vi.fn(async () => FakeNotification.nextAnswer);
  static nextAnswer: NotificationPermission = "denied";
  static posted: { title: string; body: string | undefined }[] = [];
  constructor(title: string, options?: NotificationOptions) {
    FakeNotification.posted.push({ title, body: options?.body });
  }
}

afterEach(() => {
  delete window.__kovaHost;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("desktop bridge outside the host", () => {
  it("falls back without touching anything", async () => {
    const notification = vi.fn();
    vi.stubGlobal("Notification", notification);
    expect(isDesktopHost()).toBe(false);
    expect(await getDeviceCapabilities()).toBeNull();
    expect(await notifyDesktop("Sleep protection is live", "Step away")).toBe(false);
    expect(await showFocusOverlay()).toBe(false);
    expect(await showLockOverlay()).toBe(false);
    await expect(closeCurrentWindow()).resolves.toBeUndefined();
    expect(await getLocalScreenTimeSummary("2024-05-01")).toBeNull();
    expect(await readSessionToken()).toBeNull();
    await expect(writeSessionToken("secret")).resolves.toBeUndefined();
    await expect(deleteSessionToken()).resolves.toBeUndefined();
    expect(notification).not.toHaveBeenCalled();
  });

  it("opens outside addresses in a 520 × 720 popup with the given name", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternal("https://example.com/strava", "strava-connect");
    expect(open).toHaveBeenCalledWith(
      "https://example.com/strava",
      "strava-connect",
      "width=520,height=720,noopener,noreferrer",
    );
  });
});

describe("desktop bridge inside the host", () => {
  beforeEach(() => {
    FakeNotification.permission = "default";
    FakeNotification.nextAnswer = "denied";
    FakeNotification.posted = [];
    FakeNotification.requestPermission.mockClear();
    vi.stubGlobal("Notification", FakeNotification);
  });

  it("passes capabilities on unchanged and reports overlays as shown", async () => {
    const invoke = installHost({
      get_device_capabilities: () => linuxCapabilities,
      show_lock_overlay: () => null,
      show_focus_overlay: () => null,
    });
    expect(isDesktopHost()).toBe(true);
    expect(await getDeviceCapabilities()).toEqual(linuxCapabilities);
    expect(await showLockOverlay()).toBe(true);
    expect(await showFocusOverlay()).toBe(true);
    expect(invoke.mock.calls.map(([command]) => command)).toEqual([
      "get_device_capabilities",
      "show_lock_overlay",
      "show_focus_overlay",
    ]);
  });

  it("lets host failures reach the caller as rejections", async () => {
    installHost({
      show_lock_overlay: () => {
        throw new Error("a window labelled lock-overlay already exists");
      },
    });
    await expect(showLockOverlay()).rejects.toThrow("a window labelled lock-overlay already exists");
    await expect(showFocusOverlay()).rejects.toThrow("unexpected host command show_focus_overlay");
  });

  it("asks for the local Screen Time summary with 7 days unless told otherwise", async () => {
    const invoke = installHost({ get_local_screentime_summary: () => summary });
    expect(await getLocalScreenTimeSummary("2024-05-01")).toEqual(summary);
    await getLocalScreenTimeSummary("2024-05-01", 30);
    expect(invoke.mock.calls.map(([, args]) => args)).toEqual([
      { date: "2024-05-01", days: 7 },
      { date: "2024-05-01", days: 30 },
    ]);
  });

  it("rejects a Screen Time reply of the wrong shape", async () => {
    installHost({ get_local_screentime_summary: () => ({ daily: "none" }) });
    await expect(getLocalScreenTimeSummary("2024-05-01")).rejects.toThrow();
  });

  it("hands outside addresses to the host's opener and closes its own window through the host", async () => {
    const open = vi.spyOn(window, "open");
    const invoke = installHost({ "opener.open_url": () => null, "window.close": () => null });
    await openExternal("mailto:coach@example.com", "ignored");
    await closeCurrentWindow();
    expect(invoke.mock.calls).toEqual([
      ["opener.open_url", { url: "mailto:coach@example.com" }],
      ["window.close", {}],
    ]);
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    ["granted", "denied", true, 0],
    ["default", "granted", true, 1],
    ["default", "default", false, 1],
    ["denied", "denied", false, 1],
  ] as const)(
    "notifies with permission %s and answer %s",
    async (permission, answer, posted, requests) => {
      installHost({});
      FakeNotification.permission = permission;
      FakeNotification.nextAnswer = answer;
      expect(await notifyDesktop("Sleep protection is live", "Step away")).toBe(posted);
      expect(FakeNotification.requestPermission).toHaveBeenCalledTimes(requests);
      expect(FakeNotification.posted).toEqual(posted ? [{ title: "Sleep protection is live", body: "Step away" }] : []);
    },
  );

  it("asks for permission on every call while it is not granted", async () => {
    installHost({});
    await notifyDesktop("a", "b");
    await notifyDesktop("a", "b");
    expect(FakeNotification.requestPermission).toHaveBeenCalledTimes(2);
    expect(FakeNotification.posted).toEqual([]);
  });

  it("keeps the session token in the host's credential store", async () => {
    let stored: string | null = null;
    installHost({
      read_session_token: () => stored,
      write_session_token: ({ token }) => {
        stored = token as string;
        return null;
      },
      delete_session_token: () => {
        stored = null;
        return null;
      },
    });
    expect(await readSessionToken()).toBeNull();
    await writeSessionToken("tok-1");
    expect(await readSessionToken()).toBe("tok-1");
    await deleteSessionToken();
    expect(await readSessionToken()).toBeNull();
  });

  it("lets credential-store failures reach the service client", async () => {
    const failure = () => {
      throw new Error("the credential store is locked");
    };
    installHost({ read_session_token: failure, write_session_token: failure, delete_session_token: failure });
    await expect(readSessionToken()).rejects.toThrow("the credential store is locked");
    await expect(writeSessionToken("tok")).rejects.toThrow("the credential store is locked");
    await expect(deleteSessionToken()).rejects.toThrow("the credential store is locked");
  });
});
