// The real host driven through WebDriver (WebKitWebDriver + `kova --automation`) in a headless
// desktop: the page's view of the host commands, both protection overlays as the window manager
// sees them, the session token in the real Secret Service and notifications reaching the daemon.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { after, before, test } from "node:test";

import { By, Key } from "selenium-webdriver";

import {
  clickTrayItem,
  endKova,
  hostWindow,
  installAddressRecorder,
  openKovaSession,
  repo,
  stackingOrder,
  startFakeDesktopServices,
  startWebDriver,
  windowStates,
} from "./desktop-services.mjs";
import { listWindows, tool, waitFor, windowInfo } from "./x11.mjs";

const shots = `${repo}build/desktop-webdriver`;
mkdirSync(shots, { recursive: true });

let services;
let webDriver;
let driver;
let mainHandle;
let kovaPid;

// One call through the bridge the host injects into its pages, answered as {ok, value | error}.
function invoke(command, args = {}) {
  return driver.executeAsyncScript(
    `const [command, args, done] = arguments;
     window.__kovaHost.invoke(command, args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String(error.message) }));`,
    command,
    args,
  );
}

// Every host window shows the same start page; an overlay's address carries its mode.
async function switchToOverlay(mode) {
  for (const handle of await driver.getAllWindowHandles()) {
    await driver.switchTo().window(handle);
    if ((await driver.getCurrentUrl()).endsWith(`desktopOverlay=${mode}`)) return handle;
  }
  throw new Error(`no WebDriver window shows the ${mode} overlay`);
}

// The screen as the user sees it, taken once `window` shows its page: WebKit paints the page's
// background before its content, and slowly when the machine is busy. (WebDriver's own screenshots
// leave out what lies under the page's blended noise film, so the X server is asked instead.)
async function screenshotScreen(name, window, painted) {
  const file = `${shots}/${name}.png`;
  const geometry = await tool("xwininfo", ["-id", String(window.id)]);
  const field = (label) => Number(geometry.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  const area = `${field("Width")}x${field("Height")}+${field("Absolute upper-left X")}+${field("Absolute upper-left Y")}`;
  const measure = (...steps) =>
    Number(execFileSync("convert", [file, "-crop", area, "+repage", "-colorspace", "Gray", ...steps], { encoding: "utf8" }));
  await waitFor(
    `${name} to be painted`,
    () => {
      execFileSync("import", ["-window", "root", file], { timeout: 60_000 });
      const brightness = measure("-format", "%[fx:mean]", "info:");
      const inkShare = measure("-threshold", "40%", "-format", "%[fx:1-mean]", "info:");
      const lightShare = measure("-threshold", "60%", "-format", "%[fx:mean]", "info:");
      return painted({ brightness, inkShare, lightShare });
    },
    120_000,
  );
}
// Dark text on the light pages; light text on the dark lock screen, which paints its background first.
const showsText = ({ inkShare }) => inkShare > 0.002;
const showsLightText = ({ brightness, lightShare }) => brightness < 0.3 && lightShare > 0.002;

const openedAddresses = installAddressRecorder(`${shots}/opened-addresses.log`);

before(async () => {
  services = await startFakeDesktopServices();
  webDriver = await startWebDriver();
  driver = await openKovaSession(webDriver);
  mainHandle = await driver.getWindowHandle();
  kovaPid = (await hostWindow("Kova")).pid;
});

after(async () => {
  endKova(kovaPid);
  await webDriver?.stop();
  await services?.stop();
});

test("the page reads the device capabilities and unknown commands are refused", async () => {
  const capabilities = await invoke("get_device_capabilities");
  assert.deepEqual(capabilities, {
    ok: true,
    value: {
      platform: "linux",
      family: "unix",
      canReadScreenTime: true,
      canShowLocalNotifications: true,
      canRunBackgroundTray: true,
      canShowFocusWindows: true,
    },
  });
  // Read in the page: WebDriver's own transport does not keep the order of an object's members.
  const memberOrder = await driver.executeAsyncScript(
    `const done = arguments[0];
     window.__kovaHost.invoke("get_device_capabilities").then((value) => done(Object.keys(value).join()));`,
  );
  assert.deepEqual(memberOrder.split(","), [
    "platform",
    "family",
    "canReadScreenTime",
    "canShowLocalNotifications",
    "canRunBackgroundTray",
    "canShowFocusWindows",
  ]);
  assert.deepEqual(await invoke("open_settings"), { ok: false, error: "command open_settings not found" });
  assert.deepEqual(await invoke("window.hide"), { ok: false, error: "window.hide is not allowed in window main" });
  await screenshotScreen("main-window", await hostWindow("Kova"), showsText);
});

test("only the top frame of the app's page reaches the host", async () => {
  const reach = await driver.executeAsyncScript(`
    const done = arguments[0];
    const frame = document.createElement("iframe");
    frame.srcdoc = "<p>inner</p>";
    frame.onload = () => {
      const result = {
        frameBridge: typeof frame.contentWindow.__kovaHost,
        pageHandlers: typeof window.webkit?.messageHandlers?.kova,
      };
      frame.remove();
      done(result);
    };
    document.body.append(frame);`);
  assert.deepEqual(reach, { frameBridge: "undefined", pageHandlers: "undefined" });
});

test("the lock overlay covers the screen above the main window and comes back without a reload", async () => {
  assert.deepEqual(await invoke("show_lock_overlay"), { ok: true, value: null });
  const lock = await hostWindow("Kova Sleep Protection");
  const main = await hostWindow("Kova");
  await waitFor("the lock overlay in full screen", async () => {
    const info = await windowInfo(lock.id);
    return info.mapped && info.width === 1920 && info.height === 1080;
  });
  const states = await windowStates(lock.id);
  assert.ok(states.includes("_NET_WM_STATE_FULLSCREEN"), states.join());
  assert.ok(states.includes("_NET_WM_STATE_ABOVE"), states.join());
  const stack = await stackingOrder();
  assert.ok(stack.indexOf(lock.id) > stack.indexOf(main.id), "the lock overlay is not above the main window");

  const lockHandle = await switchToOverlay("lock");
  await waitFor("the lock screen", () => driver.findElement(By.css("h1")).getText().then((t) => t === "Step away now."));
  await driver.executeScript("window.__kovaPageLoads = (window.__kovaPageLoads ?? 0) + 1;");
  await screenshotScreen("lock-overlay", lock, showsLightText);

  await driver.findElement(By.xpath("//button[normalize-space()='Release for now']")).click();
  await waitFor("the lock overlay to hide", async () => !(await windowInfo(lock.id)).mapped);

  await driver.switchTo().window(mainHandle);
  assert.deepEqual(await invoke("show_lock_overlay"), { ok: true, value: null });
  await waitFor("the lock overlay to return in full screen", async () => {
    const info = await windowInfo(lock.id);
    return info.mapped && info.width === 1920 && (await windowStates(lock.id)).includes("_NET_WM_STATE_FULLSCREEN");
  });
  assert.deepEqual(
    (await listWindows()).filter((window) => window.title === "Kova Sleep Protection").map((window) => window.id),
    [lock.id],
  );
  await driver.switchTo().window(lockHandle);
  assert.equal(await driver.executeScript("return window.__kovaPageLoads"), 1, "the lock page was loaded again");
  await driver.findElement(By.xpath("//button[normalize-space()='Release for now']")).click();
  await waitFor("the lock overlay to hide", async () => !(await windowInfo(lock.id)).mapped);
  await driver.switchTo().window(mainHandle);
});

test("the focus overlay is a centred 520 × 520 window that cannot be resized", async () => {
  assert.deepEqual(await invoke("show_focus_overlay"), { ok: true, value: null });
  const focus = await hostWindow("Kova Protection");
  const info = await waitFor("the focus overlay", async () => {
    const current = await windowInfo(focus.id);
    return current.mapped && current;
  });
  assert.equal(info.width, 520);
  assert.equal(info.height, 520);
  const geometry = await tool("xwininfo", ["-id", String(focus.id)]);
  const left = Number(geometry.match(/Absolute upper-left X:\s+(-?\d+)/)[1]);
  const top = Number(geometry.match(/Absolute upper-left Y:\s+(-?\d+)/)[1]);
  assert.ok(Math.abs(left + 260 - 960) <= 40, `not centred across: left edge at ${left}`);
  assert.ok(Math.abs(top + 260 - 540) <= 40, `not centred down: top edge at ${top}`);
  const hints = await tool("xprop", ["-id", String(focus.id), "WM_NORMAL_HINTS"]);
  assert.match(hints, /minimum size: 520 by 520/);
  assert.match(hints, /maximum size: 520 by 520/);
  assert.ok((await windowStates(focus.id)).includes("_NET_WM_STATE_ABOVE"));

  await switchToOverlay("focus");
  await waitFor("the focus screen", () =>
    driver.findElement(By.css("h1")).getText().then((t) => t === "Sleep protection is armed."),
  );
  await screenshotScreen("focus-overlay", focus, showsText);
  await driver.findElement(By.xpath("//button[normalize-space()='I am moving']")).click();
  await waitFor("the focus overlay to hide", async () => !(await windowInfo(focus.id)).mapped);
  await driver.switchTo().window(mainHandle);
});

test("the session token round-trips through the session's Secret Service", async () => {
  const lookup = () => tool("secret-tool", ["lookup", "name", "kova.desktop.sessionToken"]).catch(() => "");
  assert.deepEqual(await invoke("write_session_token", { token: "tok-e2e-1" }), { ok: true, value: null });
  assert.deepEqual(await invoke("read_session_token"), { ok: true, value: "tok-e2e-1" });
  assert.equal(await lookup(), "tok-e2e-1");
  assert.deepEqual(await invoke("write_session_token", { token: "tok-e2e-2" }), { ok: true, value: null });
  assert.deepEqual(await invoke("read_session_token"), { ok: true, value: "tok-e2e-2" });
  assert.deepEqual(await invoke("delete_session_token"), { ok: true, value: null });
  assert.deepEqual(await invoke("read_session_token"), { ok: true, value: null });
  assert.equal(await lookup(), "");
});

test("a page notification reaches the desktop's notification service", async () => {
  const permission = await driver.executeScript(
    `new Notification("Sleep protection is live", { body: "Kova is holding the line." });
     return Notification.permission;`,
  );
  assert.equal(permission, "granted");
  const delivered = await waitFor("the notification", () =>
    services.notifications().find((n) => n.summary === "Sleep protection is live"),
  );
  assert.equal(delivered.body, "Kova is holding the line.");
});

test("outside addresses go to the system's handler and the window stays on the app", async () => {
  assert.deepEqual(await invoke("opener.open_url", { url: "https://example.com/strava" }), { ok: true, value: null });
  const refused = await invoke("opener.open_url", { url: "ftp://example.com/file" });
  assert.equal(refused.ok, false);
  assert.match(refused.error, /only http, https, mailto and tel/);

  const pageAddress = await driver.getCurrentUrl();
  await driver.executeScript(`
    for (const [id, href, target] of [
      ["blank-https", "https://example.org/reply", "_blank"],
      ["blank-mail", "mailto:coach@example.com", "_blank"],
      ["blank-file", "file:///etc/hostname", "_blank"],
      ["plain-https", "https://example.net/ctrl", ""],
    ]) {
      const link = document.createElement("a");
      Object.assign(link, { id, href, target, textContent: id });
      link.style.cssText = "position:fixed;left:10px;z-index:2000;display:block;padding:4px;background:#fff";
      link.style.top = 40 + document.querySelectorAll("a[id]").length * 40 + "px";
      document.body.append(link);
    }`);
  for (const id of ["blank-https", "blank-mail", "blank-file"]) {
    await driver.findElement(By.id(id)).click();
  }
  const ctrlLink = await driver.findElement(By.id("plain-https"));
  await driver.actions().keyDown(Key.CONTROL).click(ctrlLink).keyUp(Key.CONTROL).perform();

  await waitFor("the addresses to reach the handler", () => openedAddresses().length >= 4);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual(openedAddresses().sort(), [
    "https://example.com/strava",
    "https://example.net/ctrl",
    "https://example.org/reply",
    "mailto:coach@example.com",
  ]);
  assert.equal(await driver.getCurrentUrl(), pageAddress);
  assert.equal((await driver.getAllWindowHandles()).length, 3);
});

test("a script cannot take the main window away from the app", async () => {
  await driver.switchTo().window(mainHandle);
  const heard = openedAddresses().length;
  // An outside address without the user's gesture is neither shown nor handed on.
  await driver.executeScript(`location.href = "https://example.net/away";`);
  // An empty document is let through (frames start with one), and the host then returns to the app.
  await driver.executeScript(`location.href = "about:blank";`);
  await waitFor("the app page to come back", async () =>
    (await driver.getCurrentUrl()).startsWith("kova://localhost/") &&
    (await driver.executeScript("return document.readyState === 'complete' && !!window.__kovaHost")),
  );
  assert.equal(openedAddresses().length, heard);
});

// Last, since it ends the program: quitting from the tray also removes an overlay that is on screen.
test("Quit Kova from the tray ends the program while the lock overlay is up", async () => {
  assert.deepEqual(await invoke("show_lock_overlay"), { ok: true, value: null });
  const lock = await hostWindow("Kova Sleep Protection");
  await waitFor("the lock overlay on screen", async () => (await windowInfo(lock.id)).mapped);
  const tray = await waitFor("the tray icon to register", () => services.trayItem(), 30_000);

  await clickTrayItem(tray, "Quit Kova");
  // The driver may not reap its child at once: an exited process that is still listed counts as ended.
  const running = () => {
    const status = `/proc/${kovaPid}/status`;
    return existsSync(status) && !/^State:\s+Z/m.test(readFileSync(status, "utf8"));
  };
  await waitFor("Kova to end", () => !running(), 15_000);
  assert.deepEqual((await listWindows()).filter((window) => window.pid === kovaPid), []);
  kovaPid = undefined;
});
