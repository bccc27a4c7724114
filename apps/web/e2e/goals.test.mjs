// The Goals view and the night-loop panel in a real browser against the stand-in: arming and skipping
// tonight from the panel and from the day card (read back from the service), the journey on a later day,
// who sees the panel, and accessibility at both widths.
/* global window, document -- the functions given to page.evaluate run inside the page */
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { changeGoal, createSleeper, listAttempts, signInBrowser } from "./support/accounts.mjs";
import { assertAccessible, keepScreenshot, NARROW_VIEWPORT, WIDE_VIEWPORT } from "./support/browser.mjs";
import { useStack } from "./support/stack.mjs";

const DAY_MS = 24 * 60 * 60 * 1000;

const stack = useStack();

async function openAs(account, path, viewport = WIDE_VIEWPORT) {
  const page = await stack.browser.freshPage(viewport);
  await signInBrowser(stack.browser.context, stack.service.url, account);
  await page.goto(`${stack.web.origin}${path}`);
  return page;
}

const panel = (page) => page.getByRole("region", { name: "Sleep protection tonight" });

describe("night-loop panel", () => {
  test("arms tonight, then skipping hides it", async () => {
    const sleeper = await createSleeper(stack.service.url, { label: "panel" });
    const page = await openAs(sleeper, "/coach");
    await panel(page).getByText("Ready · 23:00-01:00").waitFor();
    await page.getByRole("button", { name: "Expand night loop details" }).click();
    await page.getByRole("region", { name: "Night loop details" }).waitFor();
    await assertAccessible(page, "the night loop, expanded");
    await keepScreenshot(page, "night-loop-wide-expanded");

    await panel(page).getByRole("button", { name: "Protect tonight" }).click();
    await panel(page).getByText(/^(Armed|Running)$/).waitFor();
    const [armed] = await listAttempts(stack.service.url, sleeper);
    assert.match(armed.status, /^(scheduled|running)$/);
    await keepScreenshot(page, "night-loop-wide-armed");

    await page.getByRole("region", { name: "Night loop details" }).getByRole("button", { name: "Skip" }).click();
    await panel(page).waitFor({ state: "detached" });
    assert.equal((await listAttempts(stack.service.url, sleeper))[0].status, "skipped");
    // A reload finds the skipped night and keeps the panel away.
    await page.reload();
    await page.getByRole("button", { name: "Collapse navigation" }).waitFor();
    await page.getByRole("heading").first().waitFor();
    assert.equal(await panel(page).count(), 0);
  });

  test("sits above the bottom bar on a narrow page, which keeps its end clear of it", async () => {
    const sleeper = await createSleeper(stack.service.url, { label: "narrow" });
    const page = await openAs(sleeper, "/goals", NARROW_VIEWPORT);
    await panel(page).waitFor();
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    const bar = await panel(page).boundingBox();
    const pageEnd = await page.evaluate(() => {
      const main = document.querySelector("main");
      const last = main.lastElementChild.getBoundingClientRect();
      return last.bottom;
    });
    assert.ok(pageEnd <= bar.y, `the page's end (${pageEnd}) lies under the bar (${bar.y})`);
    await assertAccessible(page, "the narrow Goals page with the night loop");
    await keepScreenshot(page, "goals-narrow");
  });

  test("an energy goal brings no panel", async () => {
    const sleeper = await createSleeper(stack.service.url, { label: "energy" });
    await changeGoal(stack.service.url, sleeper, { type: "energy" });
    const page = await openAs(sleeper, "/goals");
    await page.getByRole("button", { name: "Day 1, tonight" }).waitFor();
    assert.equal(await panel(page).count(), 0);
  });
});

describe("Goals view", () => {
  test("the day card arms and skips tonight through the service", async () => {
    const sleeper = await createSleeper(stack.service.url, { label: "card" });
    const page = await openAs(sleeper, "/goals");
    const card = page.getByRole("region", { name: "Day 1" });
    await card.getByText("First wind-down.").waitFor();
    await assertAccessible(page, "the Goals view");
    await keepScreenshot(page, "goals-wide");

    await card.getByRole("button", { name: "I’m in for tonight →" }).click();
    await card.getByRole("button", { name: "You’re in for tonight ✓" }).waitFor();
    const [armed] = await listAttempts(stack.service.url, sleeper);
    assert.match(armed.status, /^(scheduled|running)$/);
    // The night loop heard of it too.
    await panel(page).getByText(/^(Armed|Running)$/).waitFor();

    await card.getByRole("button", { name: "Skip" }).click();
    await card.getByRole("button", { name: "Skipped" }).waitFor();
    assert.equal((await listAttempts(stack.service.url, sleeper))[0].status, "skipped");
    await panel(page).waitFor({ state: "detached" });
  });

  test("thirteen days on, today is a milestone two weeks in", async () => {
    const sleeper = await createSleeper(stack.service.url, { label: "later" });
    const page = await stack.browser.freshPage(WIDE_VIEWPORT);
    await signInBrowser(stack.browser.context, stack.service.url, sleeper);
    await page.clock.install({ time: new Date(Date.now() + 13 * DAY_MS) });
    await page.goto(`${stack.web.origin}/goals`);
    const card = page.getByRole("region", { name: "Day 14" });
    await card.getByText("2 weeks in.").waitFor();
    assert.equal(await page.getByRole("button", { name: "Day 14, tonight" }).getAttribute("aria-pressed"), "true");
    assert.equal(await page.getByRole("button", { name: /, done$/ }).count(), 13);
    await keepScreenshot(page, "goals-day-14");
  });
});
