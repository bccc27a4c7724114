import type { DeviceCapabilities } from "../bridge";

// What the Linux host build reports it can do: everything.
export const linuxCapabilities: DeviceCapabilities = {
  platform: "linux",
  family: "unix",
  canReadScreenTime: true,
  canShowLocalNotifications: true,
  canRunBackgroundTray: true,
  canShowFocusWindows: true,
};
