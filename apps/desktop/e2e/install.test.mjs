// Kova installed into a temporary prefix the way `make install` does it: every file in place, the
// menu entry and metainfo accepted by the freedesktop validators, the menu entry's Exec line
// starting the installed program, the login entry switched on and off, and the login start itself:
// in the tray, no window on screen, the page running.
import assert from "node:assert/strict";
import { execFile, execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { after, before, test } from "node:test";
import { promisify } from "node:util";

import { Builder, Capabilities } from "selenium-webdriver";

import { dbusCall, repo, startFakeDesktopServices, startWebDriver, stopChild } from "./desktop-services.mjs";
import { listWindows, tool, waitFor, windowInfo } from "./x11.mjs";

const prefix = mkdtempSync(`${tmpdir()}/kova-prefix-`);
const installed = (path) => `${prefix}/${path}`;
const menuEntry = installed("share/applications/com.kova.desktop.desktop");
const metainfo = installed("share/metainfo/com.kova.desktop.metainfo.xml");
const kova = installed("bin/kova");
const run = promisify(execFile);

before(() => {
  execFileSync("cmake", ["--install", `${repo}build/desktop`, "--prefix", prefix], { stdio: "ignore" });
});

after(() => rmSync(prefix, { recursive: true, force: true }));

// The value of `key` in a desktop entry's main group.
function entryValue(file, key) {
  return readFileSync(file, "utf8").match(new RegExp(`^${key}=(.*)$`, "m"))?.[1];
}

test("the executable, the menu entry, the metainfo and every icon size are installed", () => {
  for (const path of [
    "bin/kova",
    "share/applications/com.kova.desktop.desktop",
    "share/metainfo/com.kova.desktop.metainfo.xml",
    "share/icons/hicolor/32x32/apps/com.kova.desktop.png",
    "share/icons/hicolor/48x48/apps/com.kova.desktop.png",
    "share/icons/hicolor/128x128/apps/com.kova.desktop.png",
    "share/icons/hicolor/256x256/apps/com.kova.desktop.png",
    "share/icons/hicolor/scalable/apps/com.kova.desktop.svg",
  ]) {
    assert.ok(existsSync(installed(path)), `${path} is missing`);
  }
  // Starting at login is the Debian package's choice; an install from source turns nothing on.
  assert.ok(!existsSync(installed("etc")) && !existsSync("/etc/xdg/autostart/com.kova.desktop.desktop"));
  assert.equal(entryValue(menuEntry, "Icon"), "com.kova.desktop");
  assert.equal(entryValue(menuEntry, "StartupWMClass"), "Kova");
});

test("desktop-file-validate and appstreamcli accept the menu entry and the metainfo", async () => {
  const entryCheck = await run("desktop-file-validate", [menuEntry]);
  assert.equal(`${entryCheck.stdout}${entryCheck.stderr}`, "");
  const metainfoCheck = await run("appstreamcli", ["validate", "--no-net", "--pedantic", metainfo]);
  assert.match(metainfoCheck.stdout, /Validation was successful/);
});

test("the menu entry's Exec line starts the installed Kova, whose window carries the entry's class", async () => {
  const exec = entryValue(menuEntry, "Exec");
  assert.equal(exec, installed("bin/kova"));
  const host = spawn(exec, [], { stdio: ["ignore", "ignore", "inherit"] });
  try {
    const main = await waitFor(
      "the installed Kova's window",
      async () => (await listWindows()).find((window) => window.title === "Kova" && window.pid === host.pid),
      30_000,
    );
    const wmClass = execFileSync("xprop", ["-id", String(main.id), "WM_CLASS"], { encoding: "utf8" });
    assert.match(wmClass, /"kova", "Kova"/);
  } finally {
    await stopChild(host);
  }
});

test("--autostart on writes the login entry, off removes it or hides the system's", async () => {
  const home = mkdtempSync(`${tmpdir()}/kova-autostart-`);
  const env = { ...process.env, XDG_CONFIG_HOME: `${home}/config`, XDG_CONFIG_DIRS: `${home}/xdg` };
  const userEntry = `${home}/config/autostart/com.kova.desktop.desktop`;
  const autostart = (value) => run(kova, ["--autostart", value], { env });
  try {
    assert.equal((await autostart("on")).stdout, "Kova will start in the tray at login.\n");
    assert.equal(entryValue(userEntry, "Exec"), `${kova} --background`);
    await run("desktop-file-validate", [userEntry]);
    assert.equal((await autostart("off")).stdout, "Kova will no longer start at login.\n");
    assert.ok(!existsSync(userEntry));

    // With the Debian package's entry in the system folder, off overrides it for this user only.
    mkdirSync(`${home}/xdg/autostart`, { recursive: true });
    writeFileSync(`${home}/xdg/autostart/com.kova.desktop.desktop`, "[Desktop Entry]\n");
    await autostart("off");
    assert.equal(entryValue(userEntry, "Hidden"), "true");
    await run("desktop-file-validate", [userEntry]);
    await autostart("on");
    assert.equal(entryValue(userEntry, "Hidden"), undefined);

    await assert.rejects(autostart("maybe"), (error) => error.code === 2 && /--autostart takes on or off/.test(error.stderr));
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
});

test("kova --background maps no window, shows its tray item and runs its page; a second launch shows the window", async () => {
  const services = await startFakeDesktopServices();
  const webDriver = await startWebDriver();
  let kovaPid;
  try {
    const driver = await new Builder()
      .usingServer(webDriver.url)
      .withCapabilities(
        new Capabilities({
          browserName: "Kova",
          "webkitgtk:browserOptions": { binary: kova, args: ["--automation", "--background"] },
        }),
      )
      .build();
    await driver.manage().setTimeouts({ script: 20_000, pageLoad: 30_000, implicit: 0 });
    // The bridge answers from the hidden main window's page.
    await waitFor("the hidden page with the host bridge", () =>
      driver.executeScript("return document.readyState === 'complete' && !!window.__kovaHost"),
    );
    const capabilities = await driver.executeAsyncScript(
      "const done = arguments[0]; window.__kovaHost.invoke('get_device_capabilities').then(done, (e) => done(String(e)));",
    );
    assert.equal(capabilities.canRunBackgroundTray, true);
    assert.equal(await driver.executeScript("return document.visibilityState"), "hidden");

    const tray = await waitFor("the tray icon to register", () => services.trayItem(), 30_000);
    // The process that owns the tray item is the Kova WebDriver started.
    const owner = await dbusCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
      "org.freedesktop.DBus.GetConnectionUnixProcessID", tray.bus);
    kovaPid = Number(owner.match(/uint32 (\d+)/)[1]);
    const main = (await tool("xdotool", ["search", "--all", "--pid", String(kovaPid), "--name", "^Kova$"]))
      .split("\n")
      .filter(Boolean)
      .map(Number);
    for (const id of main) assert.equal((await windowInfo(id)).mapped, false);
    assert.deepEqual((await listWindows()).filter((window) => window.pid === kovaPid), []);

    // Another login start leaves it in the tray; an ordinary launch brings the window up.
    await run(kova, ["--background"]);
    assert.deepEqual((await listWindows()).filter((window) => window.pid === kovaPid), []);
    await run(kova, []);
    await waitFor("the main window to be shown", async () =>
      (await listWindows()).some((window) => window.title === "Kova" && window.pid === kovaPid),
    );
    assert.equal(await driver.executeScript("return document.visibilityState"), "visible");
  } finally {
    if (kovaPid) process.kill(kovaPid, "SIGTERM");
    await webDriver.stop();
    await services.stop();
  }
});
