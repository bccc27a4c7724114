// The tray menu clicked through its real D-Bus menu (the way a desktop panel does): "Show Kova"
// brings the hidden main window back and "Quit Kova" ends the program with exit code 0.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { after, before, test } from "node:test";

import { clickTrayItem, kovaBinary, startFakeDesktopServices, stopChild, trayMenu } from "./desktop-services.mjs";
import { activeWindow, listWindows, tool, waitFor, windowInfo } from "./x11.mjs";

let services;
let host;
let tray;

before(async () => {
  // The panel's watcher comes up after Kova, as on a desktop that is still starting: the tray must
  // register with it once it appears.
  host = spawn(kovaBinary, [], { stdio: ["ignore", "ignore", "inherit"] });
  await waitFor(
    "the main window",
    async () => (await listWindows()).some((window) => window.title === "Kova" && window.pid === host.pid),
    30_000,
  );
  services = await startFakeDesktopServices();
  tray = await waitFor("the tray icon to register", () => services.trayItem(), 30_000);
});

after(async () => {
  if (host) await stopChild(host);
  await services?.stop();
});

test("the tray menu lists Show Kova and Quit Kova", async () => {
  const { entries } = await trayMenu(tray);
  assert.deepEqual(
    entries.map(([, label]) => label),
    ["Show Kova", "Quit Kova"],
  );
});

test("Show Kova brings the hidden main window back, focused", async () => {
  const main = await waitFor("the main window", async () =>
    (await listWindows()).find((window) => window.title === "Kova" && window.pid === host.pid),
  );
  await waitFor("the main window to be shown", async () => (await windowInfo(main.id)).mapped);
  await tool("wmctrl", ["-i", "-c", String(main.id)]);
  await waitFor("the main window to hide", async () => !(await windowInfo(main.id)).mapped);

  await clickTrayItem(tray, "Show Kova");
  await waitFor("the main window to return", async () => (await windowInfo(main.id)).mapped);
  await waitFor("the main window to have the focus", async () => (await activeWindow()) === main.id);
});

test("Quit Kova ends the program with exit code 0 and takes its windows along", async () => {
  const exited = new Promise((resolve) => host.once("exit", (code, signal) => resolve({ code, signal })));
  await clickTrayItem(tray, "Quit Kova");
  const outcome = await Promise.race([
    exited,
    new Promise((resolve) => setTimeout(() => resolve("still running"), 15_000)),
  ]);
  assert.deepEqual(outcome, { code: 0, signal: null });
  // Listing windows while the last ones are being destroyed can fail with BadWindow: wait, don't look once.
  await waitFor("the host's windows to go", async () =>
    (await listWindows()).every((window) => window.pid !== host.pid),
  );
});
