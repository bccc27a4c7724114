// The calibration in the real host window, signed out with a fresh keyring: the visitor's answers are
// kept by the service's cookie across a restart of Kova, sign-up on the save step lands on the Coach,
// and every answer ends up on the new account (read back through the service).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer, request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { after, before, test } from "node:test";

import { By, until } from "selenium-webdriver";

import { endKova, kovaBinary, openKovaSession, repo, startWebDriver } from "./desktop-services.mjs";
import { waitFor } from "./x11.mjs";
import { startStandin } from "../../web/e2e/support/standin.mjs";

// The embedded UI calls the service address it was built for (http://127.0.0.1:8000); the host's web
// process reaches this run's stand-in on a free port through a forwarding proxy named in its environment.
const BUILT_SERVICE = "127.0.0.1:8000";
const PASSWORD = "correct horse battery";
const shots = `${repo}build/desktop-webdriver`;

let service;
let proxy;
let webDriver;
let driver;
let kovaPid;
let launcherDir;
let launcher;

function startForwardingProxy(target) {
  const server = createServer((incoming, answer) => {
    const address = new URL(incoming.url);
    const forwarded = address.host === BUILT_SERVICE ? target : address;
    const outgoing = request(
      {
        host: forwarded.hostname,
        port: forwarded.port,
        method: incoming.method,
        path: address.pathname + address.search,
        headers: incoming.headers,
      },
      (reply) => {
        answer.writeHead(reply.statusCode ?? 502, reply.headers);
        reply.pipe(answer);
      },
    );
    outgoing.on("error", () => answer.destroy());
    incoming.pipe(outgoing);
  });
  // Everything else in the environment (WebDriver reaching the host's inspector) tunnels straight through.
  server.on("connect", (incoming, client, head) => {
    const [host, port] = incoming.url.split(":");
    const upstream = connect(Number(port), host, () => {
      client.write("HTTP/1.1 200 Connection Established\r\n\r\n");
      upstream.write(head);
      upstream.pipe(client);
      client.pipe(upstream);
    });
    upstream.on("error", () => client.destroy());
    client.on("error", () => upstream.destroy());
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function api(method, path, { token, body } = {}) {
  const headers = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const response = await fetch(new URL(path, service.url), {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

async function startKova() {
  driver = await openKovaSession(webDriver, launcher);
  kovaPid = Number(execFileSync("pgrep", ["-n", "-f", `^${kovaBinary} --automation`], { encoding: "utf8" }).trim());
}

async function stopKova() {
  await driver?.quit().catch(() => undefined);
  if (kovaPid) {
    endKova(kovaPid);
    await waitFor("Kova to exit", () => {
      try {
        process.kill(kovaPid, 0);
        return false;
      } catch {
        return true;
      }
    });
    kovaPid = undefined;
  }
}

const button = (name) => By.xpath(`//button[normalize-space(.)=${JSON.stringify(name)} or @aria-label=${JSON.stringify(name)}]`);
const cardNamed = (title) => By.xpath(`//button[contains(@class,'option-card')][.//span[normalize-space(.)=${JSON.stringify(title)}]]`);

async function click(locator) {
  const element = await driver.wait(until.elementLocated(locator), 20_000);
  await driver.wait(until.elementIsEnabled(element), 20_000);
  // Centred first: at the window's edge the frosted action bar lies over it.
  await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", element);
  await element.click();
}

async function waitForStep(step) {
  await driver.wait(async () => new URL(await driver.getCurrentUrl()).searchParams.get("step") === step, 20_000, `step ${step}`);
}

async function heading(text) {
  try {
    await driver.wait(
      () =>
        driver.executeScript(
          // Line breaks in a heading are <br>s, which its text leaves out: compare without blanks.
          "return [...document.querySelectorAll('h1')].some((h) => h.textContent.replace(/\\s+/g, '') === arguments[0])",
          text.replace(/\s+/g, ""),
        ),
      20_000,
    );
  } catch (failure) {
    const shown = await driver.executeScript("return location.href + ': ' + document.body.innerText");
    throw new Error(`no heading "${text}" on ${shown}`, { cause: failure });
  }
}

// React watches the native value setter, so a scripted date goes through it like the picker would.
async function setDate(label, value) {
  await driver.executeScript(
    `const field = document.querySelector('input[aria-label="' + arguments[0] + '"]');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[1]);
     field.dispatchEvent(new Event("input", { bubbles: true }));`,
    label,
    value,
  );
}

before(async () => {
  service = await startStandin(0);
  proxy = await startForwardingProxy(new URL(service.url));
  const proxyAddress = `http://127.0.0.1:${proxy.address().port}`;
  // Only Kova goes through the proxy; WebDriver keeps its direct line to the host.
  launcherDir = mkdtempSync(`${tmpdir()}/kova-calibration-`);
  launcher = `${launcherDir}/kova`;
  writeFileSync(
    launcher,
    // A data folder of this test's own, so its cookies neither meet nor outlive the other host tests.
    `#!/bin/sh\nexport XDG_DATA_HOME=${launcherDir}/data\nexport http_proxy=${proxyAddress} HTTP_PROXY=${proxyAddress} no_proxy= NO_PROXY= GIO_USE_PROXY_RESOLVER=libproxy\nexec ${kovaBinary} "$@"\n`,
  );
  chmodSync(launcher, 0o755);
  webDriver = await startWebDriver();
});

after(async () => {
  await stopKova();
  await webDriver?.stop();
  await new Promise((resolve) => proxy?.close(resolve) ?? resolve());
  await service?.stop();
  if (launcherDir) rmSync(launcherDir, { recursive: true, force: true });
});

test("a signed-out newcomer calibrates across a restart, signs up and lands on the Coach with every answer saved", async () => {
  await startKova();
  await heading("Set your first health goal.");
  await click(button("Begin calibration →"));
  await waitForStep("focus");
  await click(cardNamed("Training balance"));
  await click(cardNamed("Sleep"));
  await click(button("Continue →"));
  await waitForStep("context");

  // The visitor's calibration lives on the service, found by its cookie: the cookie must outlive Kova.
  const cookieFile = `${launcherDir}/data/com.kova.desktop/cookies.sqlite`;
  await stopKova();
  assert.ok(existsSync(cookieFile), "the host keeps its cookies in the user's data folder");
  const stored = execFileSync("sqlite3", [cookieFile, "SELECT name, host, isHttpOnly, sameSite FROM moz_cookies"], {
    encoding: "utf8",
  });
  console.log(`cookies kept by the host: ${stored.trim()}`);
  assert.match(stored, /kova_visitor\|127\.0\.0\.1/);

  await startKova();
  await driver.get("kova://localhost/onboarding?step=focus");
  await heading("Choose what to improve first.");
  await driver.wait(async () => (await driver.findElement(cardNamed("Sleep")).getAttribute("aria-pressed")) === "true", 20_000);
  assert.equal(await driver.findElement(cardNamed("Training balance")).getAttribute("aria-pressed"), "true");
  await click(button("Continue →"));
  await waitForStep("context");

  await setDate("Date of birth", "1988-11-03");
  await click(button("female"));
  await click(button("Continue →"));
  await waitForStep("friction");
  await click(cardNamed("Work-life balance"));
  await driver.findElement(By.css("input[placeholder='Or, in your own words...']")).sendKeys("late emails");
  await click(button("Continue →"));
  await waitForStep("style");
  await click(button("Direct"));
  await click(button("Continue →"));
  await waitForStep("save");

  const email = `desktop-calibration-${process.pid}-${Date.now()}@example.com`;
  await driver.wait(until.elementLocated(By.css("input[type='email']")), 20_000).sendKeys(email);
  await driver.findElement(By.css("input[type='password']")).sendKeys(PASSWORD);
  mkdirSync(shots, { recursive: true });
  writeFileSync(`${shots}/calibration-save.png`, await driver.takeScreenshot(), "base64");
  await click(button("Save and start →"));
  await driver.wait(async () => (await driver.getCurrentUrl()) === "kova://localhost/coach", 30_000, "the Coach");

  const login = await api("POST", "/api/auth/login", { body: { email, password: PASSWORD } });
  assert.equal(login.status, 200);
  assert.equal(login.body.user.onboarded, true);
  assert.equal(login.body.user.dob, "1988-11-03");
  assert.equal(login.body.user.biologicalSex, "female");
  const { calibration } = (await api("GET", "/api/onboarding/calibration", { token: login.body.sessionToken })).body;
  assert.equal(calibration.status, "active");
  assert.deepEqual(calibration.focus, ["training", "sleep"]);
  assert.deepEqual(calibration.contexts, ["work"]);
  assert.equal(calibration.frictionNote, "late emails");
  assert.equal(calibration.tone, "direct");
  assert.deepEqual(calibration.week.sleepWindow, { startLocalTime: "23:00", endLocalTime: "07:00", anchor: "wake_day" });
  assert.equal(calibration.contract.title, "Protect sleep and training balance without ignoring real life.");
});
