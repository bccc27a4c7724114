// The night loop on the real host: a user arms tonight from the panel, hides Kova in the tray, and is
// protected when the window starts without touching the app; the notification daemon and the window
// manager are the witnesses. The stand-in starts tonight's window 20 s after it is armed.
//
// Kova reaches its service at the address it was built with (127.0.0.1:8000), so this file runs in a
// network namespace of its own, where that port is free whatever else runs on the machine.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { By, until } from "selenium-webdriver";

import { createSleeper } from "../../web/e2e/support/accounts.mjs";
import { clickTrayItem, endKova, hostWindow, openKovaSession, repo, startFakeDesktopServices, startWebDriver, stopChild, windowStates } from "./desktop-services.mjs";
import { insidePrivateNetwork, testInPrivateNetwork } from "./private-network.mjs";
import { listWindows, tool, waitFor, windowInfo } from "./x11.mjs";

if (!insidePrivateNetwork) {
  testInPrivateNetwork("the night loop in the real host (run in a private network)", import.meta.url);
} else {
  const SERVICE_URL = "http://127.0.0.1:8000";
  const STARTS_IN_SECONDS = 20;
  // From arming to protection on screen, the window hidden all along.
  const PROTECTION_DEADLINE_MS = 80_000;
  const standinBinary = process.env.KOVA_STANDIN_BINARY ?? `${repo}build/standin/kova-standin`;

  let services;
  let webDriver;
  let driver;
  let standin;
  let standinData;
  let mainHandle;
  let kovaPid;

  async function startStandin() {
    standinData = mkdtempSync(path.join(tmpdir(), "kova-night-standin-"));
    const child = spawn(
      standinBinary,
      ["--port", "8000", "--data-dir", standinData, "--protection-starts-in", String(STARTS_IN_SECONDS)],
      { stdio: ["ignore", "pipe", "inherit"] },
    );
    let output = "";
    child.stdout.on("data", (chunk) => (output += chunk));
    await waitFor("the stand-in service", () => output.includes("listening on"), 15_000);
    return child;
  }

  const mapped = async (window) => (await windowInfo(window.id)).mapped;

  async function switchToPage(matches) {
    for (const handle of await driver.getAllWindowHandles()) {
      await driver.switchTo().window(handle);
      if (matches(await driver.getCurrentUrl())) return handle;
    }
    throw new Error("no WebDriver window shows that page");
  }

  const switchToOverlay = (mode) => switchToPage((address) => address.endsWith(`desktopOverlay=${mode}`));

  async function clickButton(name, timeout = 30_000) {
    const button = await driver.wait(until.elementLocated(By.xpath(`//button[normalize-space()='${name}']`)), timeout);
    await driver.wait(until.elementIsEnabled(button), timeout);
    await button.click();
  }

  async function signIn(account) {
    await driver.switchTo().window(mainHandle);
    if ((await driver.findElements(By.css("button[aria-haspopup='menu']"))).length > 0) await signOut();
    await driver.executeScript(`history.pushState(null, "", "/login"); dispatchEvent(new PopStateEvent("popstate"));`);
    const email = await driver.wait(until.elementLocated(By.css("input[type='email']")), 30_000);
    await email.clear();
    await email.sendKeys(account.email);
    await driver.findElement(By.css("input[type='password']")).sendKeys(account.password);
    await clickButton("Sign in");
    await driver.wait(until.elementLocated(By.css("[aria-label='Sleep protection tonight']")), 30_000);
  }

  async function signOut() {
    await driver.switchTo().window(mainHandle);
    await driver.findElement(By.css("button[aria-haspopup='menu']")).click();
    await driver.wait(until.elementLocated(By.xpath("//*[@role='menuitem'][normalize-space()='Log out']")), 10_000).click();
    await driver.wait(until.elementLocated(By.css("input[type='email']")), 30_000);
  }

  const notificationsTitled = (summary) => services.notifications().filter((notification) => notification.summary === summary);

  // A close request hides the main window: Kova goes on in the tray, its page hidden.
  async function hideToTray(main) {
    await tool("wmctrl", ["-i", "-c", `0x${main.id.toString(16)}`]);
    await waitFor("the main window to hide", async () => !(await mapped(main)));
  }

  // Arms tonight from the panel: "armed" and the focus overlay at once, then "soon"; the focus overlay is
  // dismissed and the window hidden, as a user would before bed. Returns when arming was clicked and the
  // focus overlay's window (the window manager lists only windows on screen, so it is kept).
  async function armAndHide(main) {
    const before = services.notifications().length;
    await driver.switchTo().window(mainHandle);
    const armedAt = Date.now();
    await clickButton("Protect tonight");
    await waitFor("the armed and soon notifications", () => {
      const titles = services.notifications().slice(before).map((notification) => notification.summary);
      return titles.includes("Sleep protection armed") && titles.includes("Sleep protection soon");
    }, 45_000);
    const focus = await hostWindow("Kova Protection");
    await waitFor("the focus overlay on arming", () => mapped(focus));
    await switchToOverlay("focus");
    await clickButton("I am moving");
    await waitFor("the focus overlay to hide", async () => !(await mapped(focus)));
    await driver.switchTo().window(mainHandle);
    await hideToTray(main);
    return { armedAt, focus };
  }

  // Shows Kova again from the tray and waits until its page is visible and has loaded tonight once more.
  async function showFromTray(main) {
    const tray = await waitFor("the tray icon to register", () => services.trayItem(), 30_000);
    await driver.switchTo().window(mainHandle);
    const loads = () =>
      driver.executeScript(
        "return performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('/attempts')).length",
      );
    const loadsBefore = await loads();
    await clickTrayItem(tray, "Show Kova");
    await waitFor("the main window", () => mapped(main));
    await waitFor("the page to be shown", () => driver.executeScript("return document.visibilityState === 'visible'"));
    await waitFor("the page to reload tonight", async () => (await loads()) > loadsBefore, 30_000);
  }

  before(async () => {
    standin = await startStandin();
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
    if (standin) await stopChild(standin);
    if (standinData) rmSync(standinData, { recursive: true, force: true });
  });

  test("a blocking loop locks the screen on time with Kova hidden in the tray", async () => {
    const sleeper = await createSleeper(SERVICE_URL, { label: "blocker", proactivity: "coach" });
    await signIn(sleeper);
    const main = await hostWindow("Kova");
    const { armedAt, focus } = await armAndHide(main);

    // No focus, no click: the page's own timer brings protection while the window stays hidden.
    const lock = await waitFor(
      "the lock overlay in full screen",
      async () => {
        const window = (await listWindows()).find((candidate) => candidate.title === "Kova Sleep Protection");
        return window && (await mapped(window)) && (await windowStates(window.id)).includes("_NET_WM_STATE_FULLSCREEN") && window;
      },
      PROTECTION_DEADLINE_MS - (Date.now() - armedAt),
    );
    const live = notificationsTitled("Sleep protection is live");
    assert.equal(live.length, 1);
    assert.match(live[0].body, /^Kova is protecting this window until \d\d:\d\d\.$/);
    assert.equal(await mapped(main), false, "the main window came back by itself");
    const seconds = (Date.now() - armedAt) / 1000;
    assert.ok(seconds < PROTECTION_DEADLINE_MS / 1000, `protection took ${seconds} s`);
    console.log(`lock overlay ${seconds.toFixed(1)} s after arming (the window starts after ${STARTS_IN_SECONDS} s)`);

    await switchToOverlay("lock");
    await clickButton("Release for now");
    await waitFor("the lock overlay to hide", async () => !(await mapped(lock)));

    // Coming back to Kova announces nothing new and brings no overlay back.
    const heard = services.notifications().length;
    await showFromTray(main);
    assert.equal(services.notifications().length, heard);
    assert.equal(await mapped(lock), false);
    assert.equal(await mapped(focus), false);
  });

  test("a gentle loop brings the focus overlay on time with Kova hidden in the tray", async () => {
    const sleeper = await createSleeper(SERVICE_URL, { label: "gentle", proactivity: "nudge" });
    await signIn(sleeper);
    const main = await hostWindow("Kova");
    const liveBefore = notificationsTitled("Sleep protection is live").length;
    const { armedAt, focus } = await armAndHide(main);
    await waitFor(
      "the live notification and the focus overlay",
      async () => notificationsTitled("Sleep protection is live").length > liveBefore && (await mapped(focus)),
      PROTECTION_DEADLINE_MS - (Date.now() - armedAt),
    );
    const lock = (await listWindows()).find((window) => window.title === "Kova Sleep Protection");
    assert.equal(lock, undefined, "a gentle loop never locks");
    assert.equal(await mapped(main), false);

    await switchToOverlay("focus");
    await clickButton("I am moving");
    await waitFor("the focus overlay to hide", async () => !(await mapped(focus)));
    const heard = services.notifications().length;
    await showFromTray(main);
    assert.equal(services.notifications().length, heard);
    assert.equal(await mapped(focus), false);
  });
}
