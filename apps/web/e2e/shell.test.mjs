// The app shell in a real browser against the stand-in service: sign-up, sign-in, sign-out, the route
// redirects for each kind of user, the layout at both widths, and accessibility on every page.
/* global document, getComputedStyle -- the functions given to page.evaluate run inside the page */
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createAccount, loginRefusal, PASSWORD, signInBrowser, uniqueEmail } from "./support/accounts.mjs";
import { assertAccessible, keepScreenshot, NARROW_VIEWPORT, WIDE_VIEWPORT } from "./support/browser.mjs";
import { useStack } from "./support/stack.mjs";

const stack = useStack();

function pathOf(page) {
  const url = new URL(page.url());
  return url.pathname + url.search;
}

async function waitForPath(page, expected) {
  await page.waitForURL((url) => url.pathname + url.search === expected);
}

// The menu's box once its entrance has finished and it has followed the last resize; a busy machine may take
// a few frames for either, so this waits for the box to stay put rather than for a fixed time.
async function settledMenuPlacement(page) {
  const measure = () =>
    page.evaluate(() => {
      const button = document.querySelector("button[aria-haspopup='menu']").getBoundingClientRect();
      const menu = document.querySelector("[role='menu']");
      const box = menu.getBoundingClientRect();
      return {
        moving: menu.getAnimations().some((animation) => animation.playState === "running"),
        buttonRight: Math.round(button.right),
        buttonBottom: Math.round(button.bottom),
        menuLeft: Math.round(box.left),
        menuBottom: Math.round(box.bottom),
        menuWidth: Math.round(box.width),
      };
    });
  const deadline = Date.now() + 5000;
  let previous = await measure();
  for (;;) {
    await page.waitForTimeout(50);
    const current = await measure();
    const still = !current.moving && JSON.stringify(current) === JSON.stringify(previous);
    if ((still && current.menuBottom === current.buttonBottom) || Date.now() > deadline) return current;
    previous = current;
  }
}

async function openAs(account, viewport = WIDE_VIEWPORT) {
  const page = await stack.browser.freshPage(viewport);
  if (account) await signInBrowser(stack.browser.context, stack.service.url, account);
  return page;
}

// What each view shows once it has loaded for a new account that has no data or name of its own yet.
const viewLoaded = {
  "/coach": (page) => page.getByRole("heading", { name: "Hi, I'm Kova.", level: 1 }),
  "/goals": (page) => page.getByRole("heading", { name: "No active goal yet.", level: 1 }),
  "/today": (page) => page.locator(".today-view").getByRole("heading", { level: 1 }),
  "/settings/profile": (page) => page.getByRole("heading", { name: /^Your profile,/, level: 1 }),
  "/settings/connectors": (page) => page.getByRole("heading", { name: /^Connect the/, level: 1 }),
};

async function fillCredentials(page, email, password) {
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password").fill(password);
}

describe("sign-in view", () => {
  test("a newcomer signs up and lands on onboarding, signed in", async () => {
    const page = await openAs(null);
    await page.goto(`${stack.web.origin}/login`);
    await page.getByRole("button", { name: "Create one" }).click();
    await page.getByRole("heading", { name: "Create an account." }).waitFor();
    await assertAccessible(page, "the sign-up view");
    await keepScreenshot(page, "signup-wide");
    await fillCredentials(page, uniqueEmail("signup"), PASSWORD);
    await page.getByRole("button", { name: "Create account" }).click();
    await waitForPath(page, "/onboarding");
    await page.goto(`${stack.web.origin}/today`);
    await viewLoaded["/today"](page).waitFor();
    assert.equal(pathOf(page), "/today");
  });

  test("a wrong password shows the service's own refusal and keeps the fields", async () => {
    const account = await createAccount(stack.service.url, { label: "wrong-password" });
    const refusal = await loginRefusal(stack.service.url, account.email, "not the password");
    assert.ok(refusal, "the service explains a refused login");
    const page = await openAs(null);
    await page.goto(`${stack.web.origin}/coach`);
    await waitForPath(page, "/login");
    await fillCredentials(page, account.email, "not the password");
    await page.getByLabel("Password").press("Enter");
    await assert.doesNotReject(page.getByRole("alert").filter({ hasText: refusal }).waitFor());
    assert.equal(await page.getByLabel("Email").inputValue(), account.email);
    assert.equal(pathOf(page), "/login");
    await assertAccessible(page, "the sign-in view with an error");
    await keepScreenshot(page, "signin-error-wide");
  });

  test("the narrow sign-in view", async () => {
    const page = await openAs(null, NARROW_VIEWPORT);
    await page.goto(`${stack.web.origin}/login`);
    await page.getByRole("heading", { name: "Sign back in." }).waitFor();
    await assertAccessible(page, "the narrow sign-in view");
    await keepScreenshot(page, "signin-narrow");
  });

  test("an onboarded user signs in, lands on the coach, and signs out from the account menu", async () => {
    const account = await createAccount(stack.service.url, { label: "signout", onboarded: true });
    const page = await openAs(null);
    await page.goto(`${stack.web.origin}/login`);
    await fillCredentials(page, account.email, account.password);
    await page.getByRole("button", { name: "Sign in" }).click();
    await waitForPath(page, "/coach");
    await page.getByRole("button", { name: /^You/ }).click();
    const menu = page.getByRole("menu", { name: "Account menu" });
    await menu.waitFor();
    await assertAccessible(page, "the open account menu");
    await keepScreenshot(page, "account-menu-wide");
    await menu.getByRole("menuitem", { name: "Log out" }).click();
    await waitForPath(page, "/login");
    await page.goto(`${stack.web.origin}/goals`);
    await waitForPath(page, "/login");
  });
});

describe("route redirects", () => {
  const table = [
    ["signed out", null, [["/", "/onboarding"], ["/nowhere", "/onboarding"], ["/today", "/login"], ["/settings", "/login"], ["/login", "/login"]]],
    ["not onboarded", { onboarded: false }, [["/login", "/onboarding"], ["/nowhere", "/onboarding"], ["/goals", "/goals"], ["/onboarding", "/onboarding"]]],
    ["onboarded", { onboarded: true }, [["/", "/coach"], ["/login", "/coach"], ["/onboarding", "/coach"], ["/onboarding?edit=1", "/onboarding?edit=1"], ["/settings", "/settings/profile"], ["/profile", "/settings/profile"]]],
  ];
  for (const [who, state, cases] of table) {
    test(`a ${who} user lands where the route table says`, async () => {
      const account = state ? await createAccount(stack.service.url, { label: who.replace(" ", "-"), ...state }) : null;
      const page = await openAs(account);
      for (const [from, to] of cases) {
        await page.goto(`${stack.web.origin}${from}`);
        await waitForPath(page, to);
        await page.waitForLoadState("networkidle");
        assert.equal(pathOf(page), to, `${who} at ${from}`);
      }
      // Redirects replace the history entry, so going back skips the address that redirected.
      await page.goto(`${stack.web.origin}/login`);
      await page.goto(`${stack.web.origin}/settings`);
      await waitForPath(page, state ? "/settings/profile" : "/login");
      await page.goBack();
      await waitForPath(page, state?.onboarded ? "/coach" : state ? "/onboarding" : "/login");
    });
  }
});

describe("layout", () => {
  const pages = ["/coach", "/goals", "/today", "/settings/profile", "/settings/connectors"];

  test("every layout page is accessible and pictured at both widths", async () => {
    const account = await createAccount(stack.service.url, { label: "pages" });
    for (const [size, viewport] of [
      ["wide", WIDE_VIEWPORT],
      ["narrow", NARROW_VIEWPORT],
    ]) {
      const page = await openAs(account, viewport);
      for (const path of pages) {
        await page.goto(`${stack.web.origin}${path}`);
        await viewLoaded[path](page).waitFor();
        await assertAccessible(page, `${path} (${size})`);
        await keepScreenshot(page, `${path.slice(1).replace("/", "-")}-${size}`);
      }
    }
    const onboarding = await openAs(null);
    await onboarding.goto(`${stack.web.origin}/onboarding`);
    await onboarding.getByRole("heading", { name: "Set your first health goal." }).waitFor();
    await assertAccessible(onboarding, "/onboarding");
    await keepScreenshot(onboarding, "onboarding-wide");
    // A returning user on the start page, where a signed-out start lands, finds the way to sign in.
    await onboarding.getByRole("link", { name: "Sign in" }).click();
    await onboarding.waitForURL(`${stack.web.origin}/login`);
  });

  test("the rail collapses to 64 px and expands again", async () => {
    const account = await createAccount(stack.service.url, { label: "rail" });
    const page = await openAs(account);
    await page.goto(`${stack.web.origin}/goals`);
    const rail = page.locator(".nav-rail");
    await rail.waitFor();
    assert.equal(Math.round((await rail.boundingBox()).width), 232);
    const primary = page.getByRole("navigation", { name: "Primary" });
    assert.deepEqual(await primary.getByRole("link").allTextContents(), ["Coach", "Goals", "Today"]);
    assert.equal(await primary.getByRole("link", { name: "Goals" }).getAttribute("aria-current"), "page");
    await page.getByRole("button", { name: "Collapse navigation" }).click();
    await page.waitForFunction(() => document.querySelector(".nav-rail")?.getBoundingClientRect().width === 64);
    assert.equal(await page.getByText("Kova", { exact: true }).isVisible(), false);
    assert.equal(await primary.getByRole("link", { name: "Today" }).isVisible(), true);
    await assertAccessible(page, "the collapsed rail");
    await keepScreenshot(page, "goals-collapsed-wide");
    await primary.getByRole("link", { name: "Today" }).click();
    await waitForPath(page, "/today");
    await page.getByRole("button", { name: "Expand navigation" }).click();
    await page.waitForFunction(() => document.querySelector(".nav-rail")?.getBoundingClientRect().width === 232);
  });

  test("under 768 px the bottom bar replaces the rail with all four items", async () => {
    const account = await createAccount(stack.service.url, { label: "bar" });
    const page = await openAs(account, NARROW_VIEWPORT);
    await page.goto(`${stack.web.origin}/today`);
    const bar = page.getByRole("navigation", { name: "Primary" });
    await bar.waitFor();
    assert.deepEqual(await bar.getByRole("link").allTextContents(), ["Coach", "Goals", "Today", "Profile"]);
    assert.equal(await page.locator(".nav-rail").count(), 0);
    const box = await bar.boundingBox();
    assert.equal(Math.round(box.x), 12);
    assert.equal(Math.round(box.x + box.width), NARROW_VIEWPORT.width - 12);
    assert.equal(Math.round(box.y + box.height), NARROW_VIEWPORT.height - 12);
    await bar.getByRole("link", { name: "Profile" }).click();
    await waitForPath(page, "/settings/profile");
    await page.setViewportSize({ width: 768, height: 820 });
    await page.locator(".nav-rail").waitFor();
    assert.deepEqual(
      await page.getByRole("navigation", { name: "Primary" }).getByRole("link").allTextContents(),
      ["Coach", "Goals", "Today"],
    );
  });

  test("the account menu stays attached to its button when the window changes size", async () => {
    const account = await createAccount(stack.service.url, { label: "menu" });
    const page = await openAs(account);
    await page.goto(`${stack.web.origin}/coach`);
    // The name prompt takes the focus when it appears, so the menu is opened once the page is there.
    await viewLoaded["/coach"](page).waitFor();
    const button = page.getByRole("button", { name: /^You/ });
    await button.click();
    const menu = page.getByRole("menu", { name: "Account menu" });
    for (const height of [820, 640]) {
      await page.setViewportSize({ width: 1180, height });
      const placement = await settledMenuPlacement(page);
      assert.equal(placement.menuLeft, placement.buttonRight + 10);
      assert.equal(placement.menuBottom, placement.buttonBottom);
      assert.equal(placement.menuWidth, 256);
    }
    await page.keyboard.press("Escape");
    assert.equal(await menu.count(), 0);
    assert.equal(await button.evaluate((element) => element === document.activeElement), true);
  });
});

describe("visual language", () => {
  test("a kelp card turns a default chip light-on-dark, and keyboard focus is always visible", async () => {
    // A named user, so no name prompt takes the focus and the walk below starts at the top of the page.
    const account = await createAccount(stack.service.url, { label: "kit", username: "Kit" });
    const page = await openAs(account);
    await page.goto(`${stack.web.origin}/coach`);
    await page.getByRole("heading", { name: /, Kit\.$/, level: 1 }).waitFor();
    const chipColours = await page.evaluate(() => {
      const sample = (tone) => {
        const card = document.createElement("section");
        card.className = `card card-${tone}`;
        card.innerHTML = '<span class="chip chip-default">7 nights</span>';
        document.body.append(card);
        const style = getComputedStyle(card.querySelector(".chip"));
        const colours = { text: style.color, fill: style.backgroundColor };
        card.remove();
        return colours;
      };
      return { glass: sample("glass"), kelp: sample("kelp") };
    });
    assert.equal(chipColours.kelp.text, "rgb(184, 245, 221)");
    assert.equal(chipColours.kelp.fill, "rgba(127, 232, 200, 0.1)");
    assert.equal(chipColours.glass.text, "rgb(74, 85, 79)");

    // Walk the whole tab order once: every stop shows a ring.
    const stops = [];
    for (;;) {
      await page.keyboard.press("Tab");
      const stop = await page.evaluate(() => {
        const focused = document.activeElement;
        if (!focused || focused === document.body) return null;
        // A field inside a pill draws its ring around the pill, a spread shadow on its wrapper, not its own outline.
        const wrapperRing = /0px 0px 0px [1-9]/.test(getComputedStyle(focused.parentElement).boxShadow);
        const outline = getComputedStyle(focused).outlineStyle;
        return { name: focused.getAttribute("aria-label") ?? focused.textContent, ringed: outline !== "none" || wrapperRing };
      });
      if (!stop || stops.some((earlier) => earlier.name === stop.name)) break;
      stops.push(stop);
    }
    assert.deepEqual(
      stops.slice(0, 5).map((stop) => stop.name),
      ["Kova", "Collapse navigation", "Coach", "Goals", "Today"],
    );
    assert.ok(stops.length > 5, "the walk goes on past the rail's links");
    for (const stop of stops) assert.ok(stop.ringed, `${stop.name} shows a focus ring`);
  });

  test("page entrances move unless the user asks for less motion", async () => {
    const account = await createAccount(stack.service.url, { label: "motion" });
    const page = await openAs(account);
    const entranceDuration = async () => {
      await page.goto(`${stack.web.origin}/today`);
      await viewLoaded["/today"](page).waitFor();
      return page.evaluate(() => getComputedStyle(document.querySelector(".page-entrance > *")).animationDuration);
    };
    await page.emulateMedia({ reducedMotion: "no-preference" });
    assert.equal(await entranceDuration(), "0.35s");
    await page.emulateMedia({ reducedMotion: "reduce" });
    assert.notEqual(await entranceDuration(), "0.35s");
  });
});
