// The real host under a window manager: the main window's size, close-means-hide, and a second
// launch bringing the same window back without reloading its page.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { activeWindow, captureWindow, listWindows, tool, waitFor, windowInfo } from "./x11.mjs";

const repo = fileURLToPath(new URL("../../../", import.meta.url));
const kova = `${repo}build/desktop/kova`;
const shots = `${repo}build/desktop-e2e`;
mkdirSync(shots, { recursive: true });

let host;
let hostLog = "";
let mainWindow;

const pageLoads = () => hostLog.match(/page loaded in window main:/g)?.length ?? 0;
const isRunning = () => host.exitCode === null && host.signalCode === null;

// The WebKit web process serving the page: a reload in a new process would change it.
function webProcesses() {
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
        return parent === host.pid && readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces");
      } catch {
        return false;
      }
    })
    .sort();
}

function launchAgain() {
  const second = spawnSync(kova, [], { timeout: 20_000, encoding: "utf8" });
  assert.equal(second.status, 0, `the second launch ended with ${second.status}: ${second.stderr}`);
}

before(async () => {
  host = spawn(kova, ["--log-page-loads"], { stdio: ["ignore", "ignore", "pipe"] });
  host.stderr.on("data", (chunk) => {
    hostLog += chunk;
  });
  await waitFor("the main page to load", () => pageLoads() === 1, 30_000);
  mainWindow = await waitFor("the window titled Kova", async () =>
    (await listWindows()).find((window) => window.title === "Kova" && window.pid === host.pid),
  );
});

after(async () => {
  if (host && isRunning()) {
    const ended = new Promise((resolve) => host.once("exit", resolve));
    host.kill("SIGTERM");
    await ended;
  }
});

test("the main window is 1180 × 820, shown and painted", async () => {
  const info = await windowInfo(mainWindow.id);
  assert.deepEqual(info, { width: 1180, height: 820, mapped: true });
  const colours = await waitFor(
    "the page to paint",
    async () => {
      const count = await captureWindow(mainWindow.id, `${shots}/main-window.png`);
      return count > 16 && count;
    },
    20_000,
  );
  assert.ok(colours > 16, `the window shows ${colours} colours`);
});

test("a close request hides the window and the process lives on", async () => {
  const webProcessBefore = webProcesses();
  await tool("wmctrl", ["-i", "-c", String(mainWindow.id)]);
  await waitFor("the window to be unmapped", async () => !(await windowInfo(mainWindow.id)).mapped);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.ok(isRunning(), "the host ended after the close request");

  launchAgain();
  await waitFor("the same window to be mapped again", async () => (await windowInfo(mainWindow.id)).mapped);
  await waitFor("the window to have the focus", async () => (await activeWindow()) === mainWindow.id);
  assert.equal(pageLoads(), 1, "the page was loaded again");
  assert.deepEqual(webProcesses(), webProcessBefore);
  const windows = (await listWindows()).filter((window) => window.title === "Kova");
  assert.deepEqual(
    windows.map((window) => window.id),
    [mainWindow.id],
  );
});

test("a second launch brings a minimized window back unminimized and focused", async () => {
  await tool("xdotool", ["windowminimize", "--sync", String(mainWindow.id)]);
  // The window manager may unmap an iconified window a moment after xdotool sees its state change.
  await waitFor("the window to be minimized", async () => !(await windowInfo(mainWindow.id)).mapped);

  launchAgain();
  await waitFor("the window to be mapped again", async () => (await windowInfo(mainWindow.id)).mapped);
  await waitFor("the window to have the focus", async () => (await activeWindow()) === mainWindow.id);
  assert.equal(pageLoads(), 1, "the page was loaded again");
  assert.ok(isRunning());
});

test("without a display, start-up stops and says that building the application failed", () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const headless = spawnSync(kova, [], { env, timeout: 20_000, encoding: "utf8" });
  assert.equal(headless.status, 1);
  assert.match(headless.stderr, /^kova: failed to build the application: .+/m);
});
