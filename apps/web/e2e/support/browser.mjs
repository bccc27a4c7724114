// Debian's Chromium driven by playwright-core: headless, a fresh profile, no downloads of any browser.
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { AxeBuilder } from "@axe-core/playwright";
import { chromium } from "playwright-core";
import { screenshotDir } from "./paths.mjs";

const CHROMIUM_FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export const WIDE_VIEWPORT = { width: 1180, height: 820 };
export const NARROW_VIEWPORT = { width: 600, height: 820 };

export async function launchBrowser() {
  const userDataDir = await mkdtemp(path.join(tmpdir(), "kova-e2e-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: WIDE_VIEWPORT,
    reducedMotion: "reduce",
  });
  context.setDefaultTimeout(10_000);
  return {
    context,
    /** A page with no cookies left from an earlier test. */
    async freshPage(viewport = WIDE_VIEWPORT) {
      await context.clearCookies();
      for (const page of context.pages()) await page.close();
      const page = await context.newPage();
      await page.setViewportSize(viewport);
      return page;
    },
    async close() {
      await context.close();
      await rm(userDataDir, { recursive: true, force: true });
    },
  };
}

/** Fails on any serious or critical accessibility violation on the page as it is now. */
export async function assertAccessible(page, what) {
  const { violations } = await new AxeBuilder({ page }).analyze();
  const grave = violations.filter((violation) => violation.impact === "serious" || violation.impact === "critical");
  if (grave.length > 0) {
    const lines = grave.map(
      (violation) =>
        `${violation.impact} ${violation.id}: ${violation.help} at ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`,
    );
    throw new Error(`${what} has accessibility violations:\n${lines.join("\n")}`);
  }
}

/** Keeps a picture of the page for a person to look at; the tests never compare pixels. */
export async function keepScreenshot(page, name) {
  await mkdir(screenshotDir, { recursive: true });
  await page.screenshot({ path: path.join(screenshotDir, `${name}.png`) });
}
