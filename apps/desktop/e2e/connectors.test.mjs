// The connectors page inside the real host: Screen Time read through the host's script runner, the
// calendar's connection handed to the system's browser, and the device position granted to the app's
// origin, from a fixed test position or, without a location service, refused at once. The host's UI
// talks to the service at 127.0.0.1:8000, so this file runs itself in a private network namespace where
// that port is its own stand-in's, whatever else runs on the machine.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { By, until } from "selenium-webdriver";

import { endKova, hostWindow, openKovaSession, repo, startFakeDesktopServices, startWebDriver, stopChild } from "./desktop-services.mjs";
import { insidePrivateNetwork, testInPrivateNetwork } from "./private-network.mjs";
import { listWindows, waitFor } from "./x11.mjs";

if (!insidePrivateNetwork) {
  testInPrivateNetwork("the connectors page in the host, in a private network namespace", import.meta.url);
} else {
  const work = mkdtempSync(path.join(tmpdir(), "kova-connectors-"));
  const shots = `${repo}build/desktop-webdriver`;
  const scriptDir = path.join(work, "screentime");
  const failFlag = path.join(scriptDir, "fail");
  const openedLog = path.join(work, "opened-addresses.log");
  const summary = {
    daily: [{ date: "2025-03-04", minutes: 201 }],
    top_apps: [],
    today_apps: ["Terminal", "Firefox", "Mail", "Music", "Maps"].map((name, index) => ({
      name,
      category: "other",
      minutes: 50 - index,
      formatted: `${50 - index}m`,
    })),
    total_today_min: 201.4,
    night_usage_min: 35.6,
  };

  let services;
  let standin;
  let webDriver;
  let driver;
  let kovaPid;

  // A stand-in for the Screen Time script's runner: prints the summary, or fails with status 2.
  function installFakeScreenTime() {
    mkdirSync(path.join(work, "bin"), { recursive: true });
    mkdirSync(scriptDir, { recursive: true });
    writeFileSync(path.join(scriptDir, "summary.json"), JSON.stringify(summary));
    const uv = path.join(work, "bin", "uv");
    writeFileSync(
      uv,
      `#!/bin/sh\nif [ -e '${failFlag}' ]; then echo 'no Screen Time database' >&2; exit 2; fi\ncat '${scriptDir}/summary.json'\n`,
    );
    chmodSync(uv, 0o755);
    process.env.PATH = `${path.join(work, "bin")}:${process.env.PATH}`;
    process.env.KOVA_SCREENTIME_DIR = scriptDir;
  }

  // The session's default browser: a script that notes each address it is given.
  function installAddressRecorder() {
    const data = path.join(work, "data");
    const config = path.join(work, "config");
    mkdirSync(path.join(data, "applications"), { recursive: true });
    mkdirSync(config, { recursive: true });
    const recorder = path.join(work, "record-address.sh");
    writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog}'\n`);
    chmodSync(recorder, 0o755);
    const schemes = ["http", "https"].map((scheme) => `x-scheme-handler/${scheme}`);
    writeFileSync(
      path.join(data, "applications", "kova-test-recorder.desktop"),
      `[Desktop Entry]\nType=Application\nName=Address recorder\nExec=${recorder} %u\nNoDisplay=true\nMimeType=${schemes.join(";")};\n`,
    );
    writeFileSync(
      path.join(config, "mimeapps.list"),
      `[Default Applications]\n${schemes.map((type) => `${type}=kova-test-recorder.desktop`).join("\n")}\n`,
    );
    process.env.XDG_DATA_HOME = data;
    process.env.XDG_CONFIG_HOME = config;
  }
  const openedAddresses = () => (existsSync(openedLog) ? readFileSync(openedLog, "utf8").split("\n").filter(Boolean) : []);

  async function startStandin() {
    const child = spawn(`${repo}build/standin/kova-standin`, ["--port", "8000", "--data-dir", path.join(work, "standin")], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let output = "";
    child.stdout.on("data", (chunk) => (output += chunk));
    await waitFor("the stand-in on port 8000", () => output.includes("listening on"), 15_000);
    return { stop: () => stopChild(child) };
  }

  async function startKova(extraEnvironment) {
    Object.assign(process.env, extraEnvironment);
    webDriver = await startWebDriver();
    driver = await openKovaSession(webDriver);
    kovaPid = (await hostWindow("Kova")).pid;
  }

  async function stopKova() {
    if (kovaPid) {
      endKova(kovaPid);
      await waitFor("Kova to end", async () => !(await listWindows()).some((window) => window.pid === kovaPid));
      kovaPid = undefined;
    }
    await webDriver?.stop();
    webDriver = undefined;
  }

  const card = (title) =>
    driver.wait(until.elementLocated(By.css(`section[aria-label="${title}"]`)), 15_000, `no card ${title}`);

  async function cardShows(title, text) {
    await driver.wait(async () => (await (await card(title)).getText()).includes(text), 15_000, `${title} never showed ${text}`);
  }

  async function press(title, label) {
    const button = await driver.wait(
      until.elementLocated(By.xpath(`//section[@aria-label="${title}"]//button[normalize-space(.)="${label}"]`)),
      15_000,
      `no button ${label} on ${title}`,
    );
    await driver.wait(until.elementIsEnabled(button), 15_000);
    await button.click();
  }

  async function openConnectors() {
    await driver.get("kova://localhost/settings/connectors");
    await card("Screen Time");
  }

  async function signUpInTheWindow() {
    await driver.get("kova://localhost/login");
    const create = await driver.wait(until.elementLocated(By.xpath('//button[normalize-space(.)="Create one"]')), 20_000);
    await create.click();
    await driver.findElement(By.css('input[type="email"]')).sendKeys(`host-${Date.now()}@example.com`);
    await driver.findElement(By.css('input[type="password"]')).sendKeys("correct horse battery");
    await driver.findElement(By.css('button[type="submit"]')).click();
    await driver.wait(async () => !(await driver.getCurrentUrl()).endsWith("/login"), 20_000, "sign-up did not leave the sign-in page");
  }

  before(async () => {
    mkdirSync(shots, { recursive: true });
    installFakeScreenTime();
    installAddressRecorder();
    services = await startFakeDesktopServices();
    standin = await startStandin();
  });

  after(async () => {
    await stopKova();
    await standin?.stop();
    await services?.stop();
    rmSync(work, { recursive: true, force: true });
  });

  describe("without a location service", () => {
    before(async () => {
      // No system bus at all: GeoClue cannot be reached.
      await startKova({ DBUS_SYSTEM_BUS_ADDRESS: `unix:path=${path.join(work, "no-system-bus")}`, KOVA_TEST_POSITION: "" });
      await signUpInTheWindow();
      await openConnectors();
    });
    after(stopKova);

    test("Screen Time reads the local script through the host, and shows its failure", async () => {
      await cardShows("Screen Time", "linux");
      await cardShows("Screen Time", "The desktop app can host the local Screen Time bridge on this device.");
      writeFileSync(failFlag, "");
      await press("Screen Time", "Read local");
      await cardShows("Screen Time", "Kova could not read local Screen Time yet.");
      rmSync(failFlag);
      await press("Screen Time", "Read local");
      await cardShows("Screen Time", "Today: 201 min");
      const text = await (await card("Screen Time")).getText();
      assert.match(text, /Night: 36 min/i);
      assert.match(text, /Terminal · 50m[\s\S]*Music · 47m/);
      assert.doesNotMatch(text, /Maps/);
      assert.doesNotMatch(text, /could not read/);
    });

    test("Calendar's Connect goes to the system browser and the window stays on Kova", async () => {
      const handles = await driver.getAllWindowHandles();
      await press("Google Calendar", "Connect");
      await waitFor("the system browser to get the address", () => openedAddresses().length > 0, 15_000);
      assert.deepEqual(openedAddresses(), ["http://127.0.0.1:8000/api/calendar/connect"]);
      assert.equal(await driver.getCurrentUrl(), "kova://localhost/settings/connectors");
      assert.deepEqual(await driver.getAllWindowHandles(), handles);
    });

    test("a position request fails at once, every time, with the card's unavailable text", async () => {
      const started = Date.now();
      await press("Weather & daylight", "Share location");
      await cardShows("Weather & daylight", "Location is unavailable on this device.");
      await press("Weather & daylight", "Share location");
      await cardShows("Weather & daylight", "Needs access");
      const answer = await driver.executeAsyncScript(`const done = arguments[0];
        navigator.geolocation.getCurrentPosition(() => done("position"), (error) => done(error.code + " " + error.message),
          { timeout: 12000 });`);
      assert.match(answer, /^2 The system's location service \(GeoClue\) is not available/);
      assert.ok(Date.now() - started < 10_000, "the requests waited for their time-out");
    });
  });

  describe("with a fixed position", () => {
    before(async () => {
      await startKova({ KOVA_TEST_POSITION: "52.37,4.9,30" });
      await openConnectors();
    });
    after(stopKova);

    test("the app's own page gets the position and the weather card connects", async () => {
      const position = await driver.executeAsyncScript(`const done = arguments[0];
        navigator.geolocation.getCurrentPosition((p) => done([p.coords.latitude, p.coords.longitude, p.coords.accuracy]),
          (error) => done(error.code + " " + error.message), { enableHighAccuracy: true, timeout: 12000 });`);
      assert.deepEqual(position, [52.37, 4.9, 30]);
      await press("Weather & daylight", "Share location");
      await cardShows("Weather & daylight", "Connected");
      await cardShows("Weather & daylight", "Last location update: ");
    });
  });
}
