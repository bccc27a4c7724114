import { ScreenTimeSummary } from "../service/screentime";
import { findHostChannel } from "./hostChannel";

// The one road from the views to the desktop. Outside the host every operation falls back to plain web
// behaviour or does nothing, so the views work unchanged; inside it the page-side modules are loaded on
// first use. Failures are not converted: callers log or show them.

// What the host build can do; constants of the build, passed on as the host sends them.
export interface DeviceCapabilities {
  platform: string;
  family: string;
  canReadScreenTime: boolean;
  canShowLocalNotifications: boolean;
  canRunBackgroundTray: boolean;
  canShowFocusWindows: boolean;
}

const SESSION_TOKEN_COMMANDS = {
  read: "read_session_token",
  write: "write_session_token",
  delete: "delete_session_token",
} as const;

const OUTSIDE_POPUP_FEATURES = "width=520,height=720,noopener,noreferrer";
const DEFAULT_SCREEN_TIME_DAYS = 7;

export function isDesktopHost(): boolean {
  return findHostChannel() !== undefined;
}

async function invoke(command: string, args?: Record<string, unknown>): Promise<unknown> {
  const { invokeHost } = await import("./invoke");
  return invokeHost(command, args);
}

export async function getDeviceCapabilities(): Promise<DeviceCapabilities | null> {
  if (!isDesktopHost()) {
    return null;
  }
  return (await invoke("get_device_capabilities")) as DeviceCapabilities;
}

export async function openExternal(address: string, windowName: string): Promise<void> {
  if (!isDesktopHost()) {
    window.open(address, windowName, OUTSIDE_POPUP_FEATURES);
    return;
  }
  const { openUrl } = await import("./opener");
  await openUrl(address);
}

export async function notifyDesktop(title: string, body: string): Promise<boolean> {
  if (!isDesktopHost()) {
    return false;
  }
  const notifications = await import("./notifications");
  const permitted = notifications.isPermissionGranted() || (await notifications.requestPermission()) === "granted";
  if (permitted) {
    notifications.sendNotification(title, body);
  }
  return permitted;
}

export async function showFocusOverlay(): Promise<boolean> {
  if (!isDesktopHost()) {
    return false;
  }
  await invoke("show_focus_overlay");
  return true;
}

export async function showLockOverlay(): Promise<boolean> {
  if (!isDesktopHost()) {
    return false;
  }
  await invoke("show_lock_overlay");
  return true;
}

export async function closeCurrentWindow(): Promise<void> {
  if (!isDesktopHost()) {
    return;
  }
  const { closeOwnWindow } = await import("./windowControl");
  await closeOwnWindow();
}

export async function getLocalScreenTimeSummary(
  date: string,
  days: number = DEFAULT_SCREEN_TIME_DAYS,
): Promise<ScreenTimeSummary | null> {
  if (!isDesktopHost()) {
    return null;
  }
  return ScreenTimeSummary.parse(await invoke("get_local_screentime_summary", { date, days }));
}

// The session token lives in the desktop's credential store. Outside the host there is no token and the
// store is never touched; inside it, failures reach the service client, which treats them as no token.
export async function readSessionToken(): Promise<string | null> {
  if (!isDesktopHost()) {
    return null;
  }
  const token = await invoke(SESSION_TOKEN_COMMANDS.read);
  return typeof token === "string" ? token : null;
}

export async function writeSessionToken(token: string): Promise<void> {
  if (isDesktopHost()) {
    await invoke(SESSION_TOKEN_COMMANDS.write, { token });
  }
}

export async function deleteSessionToken(): Promise<void> {
  if (isDesktopHost()) {
    await invoke(SESSION_TOKEN_COMMANDS.delete);
  }
}
