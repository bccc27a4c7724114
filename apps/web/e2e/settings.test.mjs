// The settings pages in a real browser against the stand-in: connecting Garmin, weather and Strava, linking
// WhatsApp with the code the stand-in "sends", editing the calibration from the profile, sign-out on narrow
// windows, and accessibility of both pages.
/* global window -- the functions given to page.evaluate run inside the page */
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createAccount, PASSWORD, signInBrowser } from "./support/accounts.mjs";
import { assertAccessible, keepScreenshot, NARROW_VIEWPORT, WIDE_VIEWPORT } from "./support/browser.mjs";
import { useStack } from "./support/stack.mjs";

const stack = useStack();

async function api(method, path, token, body) {
  const response = await fetch(new URL(path, stack.service.url), {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path} answered ${response.status}: ${text}`);
  return text ? JSON.parse(text) : null;
}

// An onboarded account whose calibration holds answers, as the calibration flow would have left it.
async function calibratedAccount() {
  const account = await createAccount(stack.service.url, { label: "settings" });
  const { sessionToken } = await (
    await fetch(new URL("/api/auth/login", stack.service.url), {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email: account.email, password: PASSWORD }),
    })
  ).json();
  await api("POST", "/api/onboarding/calibration", sessionToken);
  await api("PATCH", "/api/onboarding/calibration", sessionToken, {
    focus: ["sleep"],
    week: {
      timezone: "UTC",
      sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00", anchor: "wake_day" },
      heavyWorkdays: [1, 2],
      trainingDays: [3],
    },
    contexts: ["screen"],
    checkIn: "evening",
    tone: "direct",
    proactivity: "nudge",
  });
  await api("POST", "/api/onboarding/calibration/activate", sessionToken);
  await api("POST", "/api/onboarding/complete", sessionToken);
  return account;
}

async function openAs(account, path, viewport = WIDE_VIEWPORT) {
  const page = await stack.browser.freshPage(viewport);
  await signInBrowser(stack.browser.context, stack.service.url, account);
  await page.goto(`${stack.web.origin}${path}`);
  return page;
}

const card = (page, name) => page.getByRole("region", { name, exact: true });

// The newest code the stand-in printed for this phone.
async function sentCode(phone) {
  const pattern = new RegExp(`WhatsApp code for \\${phone}: (\\d{6})`, "g");
  for (const deadline = Date.now() + 5000; Date.now() < deadline; await new Promise((r) => setTimeout(r, 50))) {
    const codes = [...stack.service.log().matchAll(pattern)].map((match) => match[1]);
    if (codes.length > 0) return codes.at(-1);
  }
  throw new Error(`no code was sent to ${phone}`);
}

describe("connectors", () => {
  test("a refused Garmin password shows the stand-in's own words", async () => {
    const page = await openAs(await calibratedAccount(), "/settings/connectors");
    const garmin = card(page, "Garmin");
    await garmin.getByRole("button", { name: "Connect" }).click();
    await garmin.getByLabel("Garmin e-mail").fill("watch@example.com");
    await garmin.getByLabel("Garmin password").fill("wrong-password");
    await garmin.getByRole("button", { name: "Connect Garmin →" }).click();
    await assert.doesNotReject(
      garmin.getByText("◇  Garmin did not accept this email and password. Check them and try again.").waitFor(),
    );
    await keepScreenshot(page, "settings-connectors-garmin-refused");
  });

  test("a granted position connects weather and shows its tiles", async () => {
    const page = await openAs(await calibratedAccount(), "/settings/connectors");
    await stack.browser.context.grantPermissions(["geolocation"], { origin: stack.web.origin });
    await stack.browser.context.setGeolocation({ latitude: 52.37, longitude: 4.9, accuracy: 25 });
    const weather = card(page, "Weather & daylight");
    await weather.getByRole("button", { name: "Share location" }).click();
    await weather.getByText("Connected", { exact: true }).waitFor();
    for (const label of ["Now", "Morning light", "Outdoor"]) await weather.getByText(label, { exact: true }).waitFor();
    await weather.getByText(/^Heat: (low|medium|high)$/).waitFor();
    await weather.getByText(/^Last location update: /).waitFor();
    await assertAccessible(page, "connectors page");
    await keepScreenshot(page, "settings-connectors-wide");
    await stack.browser.context.clearPermissions();
  });

  test("Strava allowed in a second page shows Connected back in Kova", async () => {
    const page = await openAs(await calibratedAccount(), "/settings/connectors");
    const strava = card(page, "Strava");
    await strava.getByText("Ready", { exact: true }).waitFor();
    const [consent] = await Promise.all([
      stack.browser.context.waitForEvent("page"),
      strava.getByRole("button", { name: "Connect" }).click(),
    ]);
    await consent.getByRole("link", { name: "Allow" }).click();
    await consent.getByText("Strava is now connected to Kova.").waitFor();
    await page.bringToFront();
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    await strava.getByText("Connected", { exact: true }).waitFor();
    await strava.getByRole("button", { name: "Reconnect" }).waitFor();
    await strava.getByText("read, activity:read_all").waitFor();
  });

  test("a browser without a session signs in on the connection page itself", async () => {
    const account = await createAccount(stack.service.url, { label: "calendar" });
    const page = await stack.browser.freshPage();
    await page.goto(new URL("/api/calendar/connect", stack.service.url).toString());
    await page.getByLabel("Email").fill(account.email);
    await page.getByLabel("Password").fill("not the password");
    await page.getByRole("button", { name: "Sign in and continue" }).click();
    await page.getByText("Email or password is incorrect.").waitFor();
    assert.equal(await page.getByLabel("Email").inputValue(), account.email);
    await page.getByLabel("Password").fill(PASSWORD);
    await page.getByRole("button", { name: "Sign in and continue" }).click();
    await page.getByRole("link", { name: "Allow" }).click();
    await page.getByText("Google Calendar is now connected to Kova.").waitFor();
  });
});

// A profile page whose WhatsApp card has just sent a code to a fresh number.
async function profileWithCodeSent() {
  const page = await openAs(await calibratedAccount(), "/settings/profile");
  const whatsApp = card(page, "WhatsApp");
  const phone = `+1555${String(Date.now()).slice(-7)}`;
  await whatsApp.getByLabel("Phone number in E.164 format").fill(phone);
  await whatsApp.getByRole("button", { name: "Send code" }).click();
  return { page, whatsApp, phone, code: await sentCode(phone) };
}

describe("profile", () => {
  test("links WhatsApp with the sent code typed with dashes, then disconnects", async () => {
    const { whatsApp, phone, code } = await profileWithCodeSent();
    const codeInput = whatsApp.getByLabel("Verification code");
    await codeInput.pressSequentially(`${code.slice(0, 3)}-${code.slice(3)}`);
    assert.equal(await codeInput.inputValue(), code);
    await whatsApp.getByRole("button", { name: "Verify" }).click();
    await whatsApp.getByText(`Connected to ${phone}`).waitFor();
    await whatsApp.getByRole("button", { name: "Disconnect" }).click();
    const phoneInput = whatsApp.getByLabel("Phone number in E.164 format");
    await phoneInput.waitFor();
    assert.equal(await phoneInput.inputValue(), "");
  });

  test("a wrong code says how many tries are left", async () => {
    const { page, whatsApp, code } = await profileWithCodeSent();
    await whatsApp.getByLabel("Verification code").fill(code === "000000" ? "111111" : "000000");
    await whatsApp.getByRole("button", { name: "Verify" }).click();
    await whatsApp.getByText("That code is not right. (4 attempts left)").waitFor();
    await assertAccessible(page, "profile page");
    await keepScreenshot(page, "settings-profile-wide");
  });

  test("'Edit Sleep' opens the context step and its Save returns to the profile", async () => {
    const page = await openAs(await calibratedAccount(), "/settings/profile");
    const editSleep = page.getByRole("button", { name: "Edit Sleep" });
    await editSleep.focus();
    await editSleep.click();
    await page.waitForURL((url) => url.pathname === "/onboarding" && url.searchParams.get("step") === "context");
    assert.equal(new URL(page.url()).searchParams.get("edit"), "1");
    await page.getByRole("button", { name: "Save" }).click();
    await page.waitForURL((url) => url.pathname === "/settings/profile");
    await page.getByRole("button", { name: "Edit Sleep" }).waitFor({ state: "attached" });
  });

  for (const width of [600, 700]) {
    test(`signs out from the profile at ${width} px`, async () => {
      const page = await openAs(await calibratedAccount(), "/settings/profile", { ...NARROW_VIEWPORT, width });
      await page.getByRole("link", { name: "Connectors" }).first().waitFor();
      if (width === 600) {
        await assertAccessible(page, "narrow profile page");
        await keepScreenshot(page, "settings-profile-600");
      }
      await page.getByRole("button", { name: "Sign out" }).click();
      await page.waitForURL((url) => url.pathname === "/login");
    });
  }

  test("the narrow connectors page shows the settings tabs", async () => {
    const page = await openAs(await calibratedAccount(), "/settings/connectors", NARROW_VIEWPORT);
    const tabs = page.getByRole("navigation", { name: "Settings" });
    assert.equal(await tabs.getByRole("link", { name: "Connectors" }).getAttribute("aria-current"), "page");
    await card(page, "Strava").getByText("Ready", { exact: true }).waitFor();
    await assertAccessible(page, "narrow connectors page");
    await keepScreenshot(page, "settings-connectors-600");
  });
});
