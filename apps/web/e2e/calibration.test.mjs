// The calibration flow in a real browser against the stand-in: a newcomer's walk from arrival to the
// Coach, resuming from the address, the service's refusals, edit mode from the profile, both widths.
/* global document -- the functions given to page.evaluate run inside the page */
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createAccount, PASSWORD, signInBrowser, uniqueEmail } from "./support/accounts.mjs";
import { assertAccessible, keepScreenshot, NARROW_VIEWPORT } from "./support/browser.mjs";
import { useStack } from "./support/stack.mjs";

const stack = useStack();

async function api(method, path, { token, body } = {}) {
  const headers = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const response = await fetch(new URL(path, stack.service.url), {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

/** The calibration stored on the account, read through the service as that user. */
async function storedCalibration(email) {
  const login = await api("POST", "/api/auth/login", { body: { email, password: PASSWORD } });
  assert.equal(login.status, 200);
  const token = login.body.sessionToken;
  const reply = await api("GET", "/api/onboarding/calibration", { token });
  const goals = await api("GET", "/api/goals", { token });
  return { user: login.body.user, calibration: reply.body.calibration, goals: goals.body.goals };
}

function stepOf(page) {
  return new URL(page.url()).searchParams.get("step");
}

async function waitForStep(page, step) {
  await page.waitForURL((url) => url.searchParams.get("step") === step);
}

async function continueTo(page, step) {
  await page.getByRole("button", { name: "Continue →" }).click();
  await waitForStep(page, step);
}

async function look(page, name) {
  await assertAccessible(page, name);
  await keepScreenshot(page, name);
}

async function begin(page) {
  await page.goto(`${stack.web.origin}/onboarding`);
  await page.getByRole("button", { name: "Begin calibration" }).click();
  await waitForStep(page, "focus");
}

describe("a newcomer", () => {
  test("walks every step, resumes from the address, signs up and lands on the Coach with every answer saved", async () => {
    const page = await stack.browser.freshPage();
    await page.goto(`${stack.web.origin}/onboarding`);
    await page.getByRole("heading", { name: "Set your first health goal." }).waitFor();
    await look(page, "calibration-arrival-wide");
    await page.getByRole("button", { name: "Begin calibration" }).click();
    await waitForStep(page, "focus");

    const focus = page.getByRole("group", { name: "Focus" });
    await focus.getByRole("button", { name: /Training balance/ }).click();
    await focus.getByRole("button", { name: /^Sleep/ }).click();
    await look(page, "calibration-focus-wide");
    await continueTo(page, "context");

    await page.getByRole("heading", { name: "Tell Kova a bit about you." }).waitFor();
    const cont = page.getByRole("button", { name: "Continue →" });
    assert.equal(await cont.isDisabled(), true, "context needs a birth date and a sex");
    await page.getByLabel("Date of birth").fill("1990-04-12");
    await page.getByRole("button", { name: "male", exact: true }).click();
    const bedtime = page.getByRole("slider", { name: "Bedtime" });
    await bedtime.focus();
    for (let press = 0; press < 4; press += 1) await bedtime.press("ArrowLeft");
    assert.equal(await bedtime.getAttribute("aria-valuetext"), "10:00 PM");
    await page.getByText("10:00 PM → 7:00 AM · 9h").waitFor();
    const training = page.getByRole("group", { name: "Training days" });
    await training.getByRole("button", { name: "Saturday" }).click();
    await look(page, "calibration-context-wide");
    await continueTo(page, "friction");

    const frictions = page.getByRole("group", { name: "What gets in the way" });
    for (const button of await frictions.getByRole("button").all()) await button.click();
    await page.getByLabel("In your own words").fill("  late emails  ");
    await look(page, "calibration-friction-wide");
    await continueTo(page, "style");

    // A reload in the middle of the flow resumes with the stored answers.
    await page.goto(`${stack.web.origin}/onboarding?step=friction`);
    await page.getByRole("heading", { name: "What gets in the way?" }).waitFor();
    await page.waitForFunction(() => document.querySelectorAll(".option-card[aria-pressed='true']").length === 6);
    assert.equal(await page.getByLabel("In your own words").inputValue(), "late emails");
    await continueTo(page, "style");

    await page.getByRole("button", { name: /^Nudge/ }).click();
    await page.getByRole("button", { name: "Morning" }).click();
    await page.getByRole("button", { name: "Direct" }).click();
    await look(page, "calibration-style-wide");
    await continueTo(page, "crafting");
    await page.getByText("Crafting your first goal").waitFor();
    await keepScreenshot(page, "calibration-crafting-wide");
    // The playback names the first focus in table order, whatever order it was chosen in.
    await page.locator(".crafting-card-text", { hasText: "Sleep" }).waitFor();

    await waitForStep(page, "save");
    const plan = page.getByRole("region", { name: "Personal plan" });
    await plan.getByText("10:00 PM to 7:00 AM (9h)").waitFor();
    await plan.getByText("Nudge · Direct · Morning").waitFor();
    const save = page.getByRole("button", { name: "Save and start" });
    await page.getByLabel("Email").fill(" x@example.com ");
    await page.getByLabel("Password").fill("1234567");
    assert.equal(await save.isDisabled(), true, "a 7-character password is too short");
    const email = uniqueEmail("calibration");
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password").fill(PASSWORD);
    await look(page, "calibration-save-wide");
    await save.click();
    await page.waitForURL(`${stack.web.origin}/coach`);
    await keepScreenshot(page, "calibration-coach-after-save-wide");

    const { user, calibration, goals } = await storedCalibration(email);
    // The first plan the Coach offers is made from the saved calibration: it names the chosen bedtime.
    assert.match(goals[0].desiredOutcome, /Be in bed by 22:00/);
    assert.equal(user.onboarded, true);
    assert.equal(user.dob, "1990-04-12");
    assert.equal(user.biologicalSex, "male");
    assert.equal(calibration.status, "active");
    assert.equal(calibration.userId, user.id);
    assert.deepEqual(calibration.focus, ["training", "sleep"]);
    assert.deepEqual(calibration.contexts, ["screen", "stress", "work", "eating", "training", "inconsistent"]);
    assert.equal(calibration.frictionNote, "late emails");
    assert.deepEqual(calibration.week.sleepWindow, { startLocalTime: "22:00", endLocalTime: "07:00", anchor: "wake_day" });
    assert.deepEqual(calibration.week.trainingDays, [1, 3, 5, 6]);
    assert.deepEqual([calibration.checkIn, calibration.tone, calibration.proactivity], ["morning", "direct", "nudge"]);
    assert.equal(calibration.contract.title, "Protect sleep and training balance without ignoring real life.");
    assert.ok(calibration.contract.around[0].startsWith("Sleep window: 10:00 PM to 7:00 AM (9h)"));
    assert.ok(calibration.contract.around.every((line) => line.length <= 120));
  });

  test("an unknown step shows arrival and says so in the address; Sign in leads to the sign-in view", async () => {
    const page = await stack.browser.freshPage(NARROW_VIEWPORT);
    await page.goto(`${stack.web.origin}/onboarding?step=nowhere`);
    await page.getByRole("heading", { name: "Set your first health goal." }).waitFor();
    await page.waitForURL((url) => url.searchParams.get("step") === "arrival");
    await look(page, "calibration-arrival-narrow");
    await page.getByRole("link", { name: "Sign in" }).click();
    await page.waitForURL(`${stack.web.origin}/login`);
    await page.getByRole("heading", { name: "Sign back in." }).waitFor();
  });

  test("a birth date under 13 is refused in the service's words", async () => {
    const page = await stack.browser.freshPage();
    await begin(page);
    await page.getByRole("button", { name: /^Energy/ }).click();
    await continueTo(page, "context");
    const young = new Date();
    young.setUTCFullYear(young.getUTCFullYear() - 12);
    await page.getByLabel("Date of birth").fill(young.toISOString().slice(0, 10));
    await page.getByText("12 yrs").waitFor();
    await page.getByRole("button", { name: "female", exact: true }).click();
    await page.getByRole("button", { name: "Continue →" }).click();
    await page.getByRole("alert").getByText("Must be a valid date of birth (age 13–120).").waitFor();
    assert.equal(stepOf(page), "context");
  });

  test("an e-mail that already has an account shows the service's text in the card", async () => {
    const existing = await createAccount(stack.service.url, { label: "taken" });
    const page = await stack.browser.freshPage(NARROW_VIEWPORT);
    await begin(page);
    await page.getByRole("button", { name: /^Stress load/ }).click();
    await look(page, "calibration-focus-narrow");
    await continueTo(page, "context");
    await page.getByLabel("Date of birth").fill("1985-02-28");
    await page.getByRole("button", { name: "female", exact: true }).click();
    await look(page, "calibration-context-narrow");
    await continueTo(page, "friction");
    await page.getByLabel("In your own words").fill("travel");
    await continueTo(page, "style");
    await continueTo(page, "crafting");
    await waitForStep(page, "save");
    await page.getByLabel("Email").fill(existing.email);
    await page.getByLabel("Password").fill(PASSWORD);
    await page.getByRole("button", { name: "Save and start" }).click();
    await page.getByText("An account with this email already exists. Log in instead.").waitFor();
    await look(page, "calibration-save-narrow");
    assert.equal(stepOf(page), "save");
  });
});

describe("edit mode", () => {
  test("the context step from the profile changes the week alone and returns to the profile", async () => {
    const account = await createAccount(stack.service.url, { label: "edit", onboarded: true });
    const login = await api("POST", "/api/auth/login", { body: { email: account.email, password: PASSWORD } });
    const token = login.body.sessionToken;
    await api("PATCH", "/api/onboarding/calibration", {
      token,
      body: { focus: ["sleep"], dob: "1979-07-01", biologicalSex: "female", contexts: ["work"] },
    });
    const page = await stack.browser.freshPage();
    await signInBrowser(stack.browser.context, stack.service.url, account);
    await page.goto(`${stack.web.origin}/onboarding?edit=1&step=context`);
    const save = page.getByRole("button", { name: "Save", exact: true });
    await page.waitForFunction(() => !document.querySelector(".calibration-continue")?.disabled);
    assert.equal(await page.getByLabel("Date of birth").count(), 0);
    assert.equal(await page.getByRole("button", { name: "Back" }).count(), 0);
    await page.getByRole("group", { name: "Heavy workdays" }).getByRole("button", { name: "Friday" }).click();
    await look(page, "calibration-edit-context-wide");
    await save.click();
    await page.waitForURL(`${stack.web.origin}/settings/profile`);

    const reply = await api("GET", "/api/onboarding/calibration", { token });
    const { calibration } = reply.body;
    assert.deepEqual(calibration.week.heavyWorkdays, [1, 2, 3, 4]);
    assert.deepEqual(calibration.focus, ["sleep"]);
    assert.equal(calibration.dob, "1979-07-01");
    assert.deepEqual(calibration.contexts, ["work"]);
  });
});
