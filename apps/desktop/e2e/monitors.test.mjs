// The lock overlay on a desk of several monitors: one wide screen split into 640 px wide monitors
// with `xrandr --setmonitor` (the window manager and Kova read them as separate monitors). The lock
// overlay fills the current monitor, a cover fills each other one, both above ordinary windows; a
// monitor plugged in while locked gets its cover, a click on a cover goes to the lock overlay, and
// "Release for now" hides them all.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";

import { By } from "selenium-webdriver";

import { endKova, hostWindow, openKovaSession, repo, stackingOrder, startWebDriver, windowStates } from "./desktop-services.mjs";
import { activeWindow, listWindows, tool, waitFor } from "./x11.mjs";

const shots = `${repo}build/desktop-webdriver`;
mkdirSync(shots, { recursive: true });

// Monitor names of this test; the first takes over the screen's own output, the others have none.
const columns = [
  ["kova-left", "640/169x1080/286+0+0", "screen"],
  ["kova-middle", "640/169x1080/286+640+0", "none"],
  ["kova-right", "640/169x1080/286+1280+0", "none"],
];
const setMonitor = ([name, geometry, output]) => tool("xrandr", ["--setmonitor", name, geometry, output]);

let webDriver;
let driver;
let kovaPid;

// Every mapped window of Kova's with its role and place on the desk.
async function kovaWindows() {
  const windows = [];
  for (const window of (await listWindows()).filter((w) => w.pid === kovaPid)) {
    const info = await tool("xwininfo", ["-id", String(window.id)]);
    const field = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
    if (!/Map State:\s+IsViewable/.test(info)) continue;
    const role = (await tool("xprop", ["-id", String(window.id), "WM_WINDOW_ROLE"])).match(/"(.*)"/)?.[1];
    windows.push({
      ...window,
      role,
      area: `${field("Width")}x${field("Height")}+${field("Absolute upper-left X")}+${field("Absolute upper-left Y")}`,
    });
  }
  return windows;
}

// The covers and the lock overlay (the one protection window without a cover's role), once every
// window of `areas` is in place.
async function protection(expectedAreas) {
  return waitFor(
    `protection windows at ${expectedAreas.join(", ")}`,
    async () => {
      const windows = (await kovaWindows()).filter((window) => window.title === "Kova Sleep Protection");
      const areas = windows.map((window) => window.area).sort();
      return JSON.stringify(areas) === JSON.stringify([...expectedAreas].sort()) && windows;
    },
    30_000,
  );
}

function invoke(command) {
  return driver.executeAsyncScript(
    `const [command, done] = arguments;
     window.__kovaHost.invoke(command, {}).then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error.message) }));`,
    command,
  );
}

before(async () => {
  await setMonitor(columns[0]);
  await setMonitor(columns[1]);
  webDriver = await startWebDriver();
  driver = await openKovaSession(webDriver);
  kovaPid = (await hostWindow("Kova")).pid;
});

after(async () => {
  endKova(kovaPid);
  await webDriver?.stop();
  // Back to the one monitor the other tests of this session expect.
  for (const [name] of [...columns].reverse()) {
    await tool("xrandr", ["--delmonitor", name]).catch(() => {});
  }
});

test("the lock overlay fills its monitor and a cover the other, both above the main window", async () => {
  assert.deepEqual(await invoke("show_lock_overlay"), { ok: true, value: null });
  const windows = await protection(["640x1080+0+0", "640x1080+640+0"]);
  const lock = windows.find((window) => window.role !== "lock-cover-1");
  const cover = windows.find((window) => window.role === "lock-cover-1");
  assert.equal(lock.area, "640x1080+0+0", "the lock overlay stays on the current monitor");
  assert.equal(cover.area, "640x1080+640+0");
  const main = (await listWindows()).find((window) => window.title === "Kova" && window.pid === kovaPid);
  const stack = await stackingOrder();
  for (const window of [lock, cover]) {
    const states = await windowStates(window.id);
    assert.ok(states.includes("_NET_WM_STATE_FULLSCREEN") && states.includes("_NET_WM_STATE_ABOVE"), states.join());
    assert.ok(stack.indexOf(window.id) > stack.indexOf(main.id), `${window.role ?? "lock"} is not above the main window`);
  }
  // The cover never takes the keyboard from the lock overlay.
  await waitFor("the lock overlay to have the focus", async () => (await activeWindow()) === lock.id);

  // The desk as the user sees it: the lock screen's text on the left, its backdrop on the right.
  for (const handle of await driver.getAllWindowHandles()) {
    await driver.switchTo().window(handle);
    if ((await driver.getCurrentUrl()).endsWith("desktopOverlay=lock")) break;
  }
  await waitFor("the lock screen", async () => (await driver.findElement(By.css("h1")).getText()) === "Step away now.");
  const file = `${shots}/two-monitor-lock.png`;
  const measure = (area, ...steps) =>
    Number(execFileSync("convert", [file, "-crop", area, "+repage", "-colorspace", "Gray", ...steps], { encoding: "utf8" }));
  await waitFor(
    "both monitors to be painted",
    () => {
      execFileSync("import", ["-window", "root", "-crop", "1280x1080+0+0", "+repage", file], { timeout: 60_000 });
      const lockText = measure("640x1080+0+0", "-threshold", "60%", "-format", "%[fx:mean]", "info:");
      const coverBrightness = measure("640x1080+640+0", "-format", "%[fx:mean]", "info:");
      const coverTop = measure("640x40+640+0", "-format", "%[fx:mean]", "info:");
      // Light text on the lock screen; a dark cover with the backdrop's glow, no text.
      return lockText > 0.002 && coverBrightness > coverTop && coverBrightness < 0.3;
    },
    60_000,
  );
});

test("a click on the cover hands the focus back to the lock overlay", async () => {
  const windows = await protection(["640x1080+0+0", "640x1080+640+0"]);
  const lock = windows.find((window) => window.role !== "lock-cover-1");
  const main = (await listWindows()).find((window) => window.title === "Kova" && window.pid === kovaPid);
  await tool("xdotool", ["windowactivate", "--sync", String(main.id)]).catch(() => {});
  await tool("xdotool", ["mousemove", "960", "540", "click", "1"]);
  await waitFor("the lock overlay to have the focus", async () => (await activeWindow()) === lock.id);
});

test("a monitor plugged in while locked gets a cover of its own", async () => {
  await setMonitor(columns[2]);
  const windows = await protection(["640x1080+0+0", "640x1080+640+0", "640x1080+1280+0"]);
  assert.deepEqual(windows.map((window) => window.role ?? "lock").sort(), ["lock", "lock-cover-1", "lock-cover-2"].sort());
});

test("when the lock overlay is moved to another monitor, the covers make way and it stays in front", async () => {
  const [lock] = (await protection(["640x1080+0+0", "640x1080+640+0", "640x1080+1280+0"])).filter(
    (window) => !window.role?.startsWith("lock-cover-"),
  );
  // What a window manager's "move to the next monitor" does to a full-screen window.
  await tool("wmctrl", ["-i", "-r", String(lock.id), "-b", "remove,fullscreen"]);
  await tool("xdotool", ["windowmove", "--sync", String(lock.id), "1280", "0"]);
  await tool("wmctrl", ["-i", "-r", String(lock.id), "-b", "add,fullscreen"]);
  const windows = await protection(["640x1080+0+0", "640x1080+640+0", "640x1080+1280+0"]);
  const moved = windows.find((window) => window.id === lock.id);
  assert.equal(moved.area, "640x1080+1280+0");
  await waitFor("the lock overlay to have the focus", async () => (await activeWindow()) === lock.id);
  const stack = await stackingOrder();
  for (const cover of windows.filter((window) => window.id !== lock.id)) {
    assert.ok(stack.indexOf(lock.id) > stack.indexOf(cover.id), `${cover.role} is above the lock overlay`);
  }
});

test("Release for now hides the lock overlay and every cover", async () => {
  await driver.findElement(By.xpath("//button[normalize-space()='Release for now']")).click();
  await waitFor("every protection window to hide", async () =>
    (await kovaWindows()).every((window) => window.title !== "Kova Sleep Protection"),
  );
  // Unplugging a monitor while released brings no cover back.
  await tool("xrandr", ["--delmonitor", columns[2][0]]);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual((await kovaWindows()).filter((window) => window.title === "Kova Sleep Protection"), []);
});
