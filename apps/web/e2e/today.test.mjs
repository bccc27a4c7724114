// The Today page in a real browser against the stand-in: today's full page at both widths, moving between
// days, the days without Garmin data or with an older sync, the calendar strip, and the service going away.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createAccount, signInBrowser } from "./support/accounts.mjs";
import { assertAccessible, keepScreenshot, NARROW_VIEWPORT, WIDE_VIEWPORT } from "./support/browser.mjs";
import { useStack } from "./support/stack.mjs";

// Local calendar days, as the page reads them (the browser runs in this process's time zone).
function localDay(offset) {
  const day = new Date();
  day.setDate(day.getDate() + offset);
  return [day.getFullYear(), day.getMonth() + 1, day.getDate()].map((part) => String(part).padStart(2, "0")).join("-");
}

const TODAY = localDay(0);
const YESTERDAY = localDay(-1);
const NO_GARMIN_DAY = localDay(-3);
const OLDER_SYNC_DAY = localDay(-4);

const stack = useStack([
  ...["--missing-sources", `${TODAY}:none`],
  ...["--missing-sources", `${YESTERDAY}:none`],
  ...["--missing-sources", `${NO_GARMIN_DAY}:garmin`],
  ...["--missing-sources", `${OLDER_SYNC_DAY}:watch`],
]);
let account;

async function openToday(viewport = WIDE_VIEWPORT) {
  account ??= await createAccount(stack.service.url, { label: "today", onboarded: true });
  const page = await stack.browser.freshPage(viewport);
  await signInBrowser(stack.browser.context, stack.service.url, account);
  await page.goto(`${stack.web.origin}/today`);
  await page.getByRole("heading", { level: 1 }).waitFor();
  return page;
}

async function chooseDate(page, date) {
  await page.getByLabel("Select date").fill(date);
}

describe("Today page", () => {
  for (const [size, viewport] of [
    ["wide", WIDE_VIEWPORT],
    ["narrow", NARROW_VIEWPORT],
  ]) {
    test(`today's page shows the hero and every panel the data allows (${size})`, async () => {
      const page = await openToday(viewport);
      assert.match(await page.locator(".hero-date-line").innerText(), /^◇\s*TODAY · \d{2}:\d{2}$/);
      for (const panel of ["Your day", "Profile", "Energy & Stress", "Movement", "Training", "Strava", "Screen Time"]) {
        await page.getByRole("region", { name: panel }).waitFor();
      }
      assert.equal(await page.getByLabel("Select date").inputValue(), TODAY);
      assert.equal(await page.getByRole("region", { name: "No Garmin data yet" }).count(), 0);
      await assertAccessible(page, `today's page (${size})`);
      await keepScreenshot(page, `today-${size}`);
      // The whole page in one picture, for a person to compare with the design.
      await page.setViewportSize({ width: viewport.width, height: 3600 });
      await keepScreenshot(page, `today-${size}-whole`);
    });
  }

  test("the previous day and back", async () => {
    const page = await openToday();
    await chooseDate(page, YESTERDAY);
    const weekday = new Date(`${YESTERDAY}T12:00:00`).toLocaleDateString("en-GB", { weekday: "long" }).toUpperCase();
    await page.locator(".hero-date-line", { hasText: weekday }).waitFor();
    await chooseDate(page, TODAY);
    await page.locator(".hero-date-line", { hasText: "TODAY ·" }).waitFor();
  });

  test("a day without Garmin data says so; a day the watch missed names the last sync", async () => {
    const page = await openToday();
    await chooseDate(page, NO_GARMIN_DAY);
    await page.getByRole("region", { name: "No Garmin data yet" }).waitFor();
    assert.equal(await page.getByRole("heading", { level: 1 }).innerText(), "A new morning.\nSee what shows up.");
    assert.equal(await page.getByRole("region", { name: "Sleep" }).count(), 0);
    await keepScreenshot(page, "today-no-garmin");

    await chooseDate(page, OLDER_SYNC_DAY);
    await page.getByText(/· last sync \w{3}, \d{2} \w{3}/).waitFor();
    assert.equal(await page.getByRole("region", { name: "No Garmin data yet" }).count(), 0);
  });

  test("pressing a day of the strip shows that day's events", async () => {
    const page = await openToday();
    const calendar = page.getByRole("region", { name: "Your day" });
    const strip = calendar.getByRole("button");
    assert.equal(await strip.count(), 8);
    assert.equal(await strip.nth(0).getAttribute("aria-pressed"), "true");
    const before = await calendar.locator(".calendar-day").innerText();
    await strip.nth(1).click();
    assert.equal(await strip.nth(1).getAttribute("aria-pressed"), "true");
    const after = await calendar.locator(".calendar-day").innerText();
    assert.notEqual(after, before);
    assert.doesNotMatch(after.split("\n")[0], /^Today/);
  });

  test("with the service gone a new date shows the error card", async () => {
    const page = await openToday();
    await stack.service.stop();
    await chooseDate(page, YESTERDAY);
    await page.getByRole("heading", { name: "Error" }).waitFor();
    assert.equal(await page.getByLabel("Select date").isEnabled(), true);
    await keepScreenshot(page, "today-error");
  });
});
