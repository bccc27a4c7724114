// With no service listening, the app stops at the unreachable panel and never shows a route.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { assertAccessible, keepScreenshot, launchBrowser, NARROW_VIEWPORT, WIDE_VIEWPORT } from "./support/browser.mjs";
import { e2eWebDir } from "./support/paths.mjs";
import { startStaticServer } from "./support/staticServer.mjs";

let web;
let browser;

before(async () => {
  web = await startStaticServer(e2eWebDir);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await web?.stop();
});

for (const [size, viewport] of [
  ["wide", WIDE_VIEWPORT],
  ["narrow", NARROW_VIEWPORT],
]) {
  test(`the unreachable panel explains that the service is down (${size})`, async () => {
    const page = await browser.freshPage(viewport);
    await page.goto(`${web.origin}/today`);
    const title = page.getByRole("heading", { name: "Can't reach the API" });
    await title.waitFor();
    assert.equal(await page.getByText("Taviro", { exact: true }).count(), 1);
    assert.match(await page.locator("main").innerText(), /port 8000/);
    assert.equal(await page.getByRole("navigation").count(), 0);
    assert.equal(new URL(page.url()).pathname, "/today");
    await assertAccessible(page, "the unreachable panel");
    await keepScreenshot(page, `unreachable-${size}`);
  });
}
