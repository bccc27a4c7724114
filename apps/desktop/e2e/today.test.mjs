// The Today page in the real host window against the stand-in: sign in through the page, open Today,
// and choose another day with the page's native date field. The UI built into the host calls the
// service at 127.0.0.1:8000, so the test runs in a network namespace of its own, where that port is
// private to it and never meets a stand-in that someone else runs on this machine.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";

import { By } from "selenium-webdriver";

import { createAccount } from "../../web/e2e/support/accounts.mjs";
import { startStandin } from "../../web/e2e/support/standin.mjs";
import { endKova, hostWindow, openKovaSession, repo, startFakeDesktopServices, startWebDriver } from "./desktop-services.mjs";
import { insidePrivateNetwork, testInPrivateNetwork } from "./private-network.mjs";
import { captureWindow, listWindows, waitFor } from "./x11.mjs";

const SERVICE_PORT = 8000;

if (!insidePrivateNetwork) {
  testInPrivateNetwork("the Today page in the real window (run in a private network)", import.meta.url);
} else {
  const shots = `${repo}build/desktop-webdriver`;
  mkdirSync(shots, { recursive: true });

  const localDay = (offset) => {
    const day = new Date();
    day.setDate(day.getDate() + offset);
    return [day.getFullYear(), day.getMonth() + 1, day.getDate()].map((part) => String(part).padStart(2, "0")).join("-");
  };
  const TODAY = localDay(0);
  const YESTERDAY = localDay(-1);

  let service;
  let desktop;
  let webDriver;
  let driver;
  let kovaPid;

  const text = (css) => driver.findElement(By.css(css)).getText();
  const dateField = () => driver.findElement(By.css("input[aria-label='Select date']"));

  before(async () => {
    service = await startStandin(SERVICE_PORT, ["--missing-sources", `${TODAY}:none`, "--missing-sources", `${YESTERDAY}:none`]);
    desktop = await startFakeDesktopServices();
    webDriver = await startWebDriver();
    driver = await openKovaSession(webDriver);
    kovaPid = (await hostWindow("Kova")).pid;
  });

  after(async () => {
    endKova(kovaPid);
    await webDriver?.stop();
    await desktop?.stop();
    await service?.stop();
  });

  test("a signed-in user sees today's page and chooses another day in the native date field", async () => {
    const account = await createAccount(service.url, { label: "desktop-today", onboarded: true });
    // A newcomer's first page is onboarding; this user already has an account.
    await waitFor("the app", () => driver.executeScript("return document.querySelector('main') !== null"), 30_000);
    await driver.executeScript("history.pushState(null, '', '/login'); dispatchEvent(new PopStateEvent('popstate'));");
    const email = await waitFor("the sign-in form", () => driver.findElement(By.css("input[type='email']")), 30_000).catch(
      async (error) => {
        throw new Error(`${error.message}; the page shows: ${await driver.executeScript("return document.body.innerText")}`);
      },
    );
    await email.sendKeys(account.email);
    await driver.findElement(By.css("input[type='password']")).sendKeys(account.password);
    await driver.findElement(By.css("button[type='submit']")).click();

    const todayLink = await waitFor("the navigation", () => driver.findElement(By.css("a[href='/today']")), 30_000);
    await todayLink.click();
    await waitFor("today's date line", async () => /^TODAY · \d{2}:\d{2}$/.test(await text(".hero-date-text")), 30_000);
    assert.ok((await text("h1")).length > 0);
    for (const panel of ["Your day", "Energy & Stress", "Training", "Screen Time"]) {
      await driver.findElement(By.css(`section[aria-label='${panel}']`));
    }

    // WebKitGTK keeps the field a real date field holding the selected day.
    const field = await dateField();
    assert.deepEqual(await driver.executeScript("const f = arguments[0]; return [f.type, f.value];", field), ["date", TODAY]);
    const window = (await listWindows()).find((w) => w.title === "Kova");
    await captureWindow(window.id, `${shots}/today-main-window.png`);

    // Pressing the pill lands in the field (the engine's picker or the focused field), and the page stays usable.
    await field.click();
    assert.equal(await driver.executeScript("return document.activeElement?.getAttribute('aria-label')"), "Select date");

    // A day chosen the way the picker hands it over: the field's value changes and the page loads that day.
    await driver.executeScript(
      `const [field, date] = arguments;
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, date);
       field.dispatchEvent(new Event("input", { bubbles: true }));
       field.dispatchEvent(new Event("change", { bubbles: true }));`,
      field,
      YESTERDAY,
    );
    const weekday = new Date(`${YESTERDAY}T12:00:00`).toLocaleDateString("en-GB", { weekday: "long" }).toUpperCase();
    await waitFor("yesterday's page", async () => (await text(".hero-date-text")).startsWith(weekday), 30_000);
    assert.equal(await (await dateField()).getAttribute("value"), YESTERDAY);
    assert.match(await text(".today-date-pill-text"), new RegExp(`^${weekday} · `));
    await captureWindow(window.id, `${shots}/today-yesterday.png`);
  });
}
