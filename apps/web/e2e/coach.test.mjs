// The Coach in a real browser against the stand-in: the name prompt and the first plan, a streamed reply
// with its chip and card, Stop, the error trigger, hostile Markdown, moving between conversations, search,
// delete and clear, the narrow layout, and accessibility throughout.
/* global document -- the functions given to page.evaluate run inside the page */
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createAccount, signInBrowser } from "./support/accounts.mjs";
import { assertAccessible, keepScreenshot, NARROW_VIEWPORT, WIDE_VIEWPORT } from "./support/browser.mjs";
import { useStack } from "./support/stack.mjs";

// Slow enough that a reply is still streaming when Stop is pressed.
const REPLY_PACE_MS = 60;

const stack = useStack(["--reply-pace-ms", String(REPLY_PACE_MS)]);

/** A signed-in page on the Coach; `name` is given to the account first unless it is null. */
async function openCoach({ name = "Mara", onboarded = false, viewport = WIDE_VIEWPORT } = {}) {
  const account = await createAccount(stack.service.url, { label: "coach", onboarded });
  const page = await stack.browser.freshPage(viewport);
  await signInBrowser(stack.browser.context, stack.service.url, account);
  if (name !== null) {
    const named = await stack.browser.context.request.patch(new URL("/api/auth/me", stack.service.url).toString(), {
      data: { username: name },
    });
    assert.ok(named.ok(), `naming the account answered ${named.status()}`);
  }
  await page.goto(`${stack.web.origin}/coach`);
  return page;
}

const composer = (page) => page.getByRole("textbox", { name: "Message" });
const sendButton = (page) => page.getByRole("button", { name: "Send message" });
const messages = (page) => page.getByTestId("coach-message");

async function send(page, text) {
  await composer(page).fill(text);
  await composer(page).press("Enter");
}

async function replyFinished(page) {
  await sendButton(page).waitFor();
}

describe("the newcomer's way in", () => {
  test("the name prompt comes first, then the first-plan card greets by name", async () => {
    const page = await openCoach({ name: null, onboarded: true });
    const field = page.getByRole("textbox", { name: "What Kova should call you" });
    await field.waitFor();
    assert.equal(await field.evaluate((input) => input === document.activeElement), true);
    await page.getByRole("heading", { name: "Hi, I'm Kova." }).waitFor();
    await page.waitForFunction(() => document.querySelector(".coach-name-question .coach-caret-done") !== null);
    await keepScreenshot(page, "coach-name-prompt-wide");
    await assertAccessible(page, "the name prompt");
    assert.equal(await page.getByRole("button", { name: "Continue" }).isDisabled(), true);
    await field.fill("Mara");
    await field.press("Enter");
    await page.getByText("Welcome in, Mara.").waitFor();
    await page.getByText("Proposed plan").waitFor();
    await page.getByRole("heading", { name: "Protect your sleep window" }).waitFor();
    await keepScreenshot(page, "coach-first-plan-wide");
    await assertAccessible(page, "the first-plan card");

    await page.getByRole("button", { name: "Start with this" }).click();
    await page.getByRole("button", { name: "Started" }).waitFor();
    await page.getByText("Active plan").waitFor();
  });

  test("without a plan the welcome greets and a suggestion sends its text", async () => {
    const page = await openCoach();
    await page.getByRole("heading", { name: /^(Still up|Good morning|Good afternoon|Good evening), Mara\.$/ }).waitFor();
    await page.getByText("Ask me anything about your training").waitFor();
    await keepScreenshot(page, "coach-welcome-wide");
    await assertAccessible(page, "the Coach welcome");
    await page.getByRole("button", { name: "How did I sleep this week?" }).click();
    await messages(page).first().getByText("How did I sleep this week?").waitFor();
    await replyFinished(page);
  });
});

describe("a conversation", () => {
  test("a sleep question streams: thinking line, chip, text, then the card with its trend", async () => {
    const page = await openCoach();
    await send(page, "How did I sleep?");
    await page.getByText("thinking…").waitFor();
    const chip = page.getByTitle("garmin_sleep");
    await chip.waitFor();
    const card = page.getByRole("region", { name: "Garmin data for Last night's sleep" });
    await card.waitFor();
    // The reply is still arriving while the card is already shown.
    assert.equal(await page.getByRole("button", { name: "Stop generating" }).isVisible(), true);
    await replyFinished(page);
    assert.match(await chip.textContent(), /Sleep read/);
    await page.getByRole("cell", { name: "Sleep score" }).waitFor();
    await card.getByRole("button", { name: /Garmin data/ }).click();
    await card.getByRole("img", { name: /^Sleep score: / }).waitFor();
    await card.getByText("7-day view").waitFor();
    await card.locator(".coach-tool-panel").scrollIntoViewIfNeeded();
    await page.getByText("Conversation · 1 turn", { exact: false }).waitFor();
    await keepScreenshot(page, "coach-reply-card-wide");
    await assertAccessible(page, "a reply with its open card");

    // A tip opens on focus and Escape closes it.
    const help = card.getByRole("button", { name: /^Score: / });
    await help.focus();
    await card.getByRole("tooltip").waitFor();
    await help.press("Escape");
    await card.getByRole("tooltip").waitFor({ state: "detached" });
  });

  test("Stop keeps the partial text; the error trigger shows the service's text", async () => {
    const page = await openCoach();
    await send(page, "Give me an overview of my day please");
    const reply = messages(page).nth(1);
    await reply.locator(".coach-bubble").waitFor();
    await page.getByRole("button", { name: "Stop generating" }).click();
    await replyFinished(page);
    const partial = await reply.locator(".coach-bubble").textContent();
    assert.ok(partial.length > 0 && !partial.includes("let the rest go"), `partial reply: ${partial}`);
    await page.waitForTimeout(REPLY_PACE_MS * 4);
    assert.equal(await reply.locator(".coach-bubble").textContent(), partial, "a stopped reply grew further");

    await send(page, "simulate error please");
    const failed = page.locator(".coach-message-error").last();
    await failed.getByText("The coach could not finish this reply. Try again in a moment.").waitFor();
    await replyFinished(page);
  });

  test("hostile Markdown: raw HTML stays text, unsafe links lead nowhere, remote images do not load", async () => {
    const requested = [];
    const page = await openCoach();
    page.on("request", (request) => requested.push(request.url()));
    await send(page, "simulate markdown");
    await replyFinished(page);
    const bubble = messages(page).nth(1).locator(".reply-markdown");
    assert.equal(await bubble.locator("script, b, img").count(), 0);
    assert.match(await bubble.textContent(), /<script>alert\(1\)<\/script>/);
    assert.equal(await bubble.getByRole("link", { name: "a script link" }).count(), 0);
    assert.equal(await bubble.getByText("a script link").getAttribute("href"), null);
    assert.equal(await bubble.getByRole("link", { name: "a safe link" }).getAttribute("target"), "_blank");
    await bubble.getByRole("link", { name: "a remote tracking pixel" }).waitFor();
    assert.equal(requested.some((url) => url.includes("tracker.example")), false);
    await bubble.getByRole("checkbox", { name: "Done", exact: true }).waitFor();
    await keepScreenshot(page, "coach-hostile-markdown-wide");
    await assertAccessible(page, "a hostile Markdown reply");
    // The footnote link stays in the page.
    await bubble.locator("a[data-footnote-ref]").click();
    assert.equal(new URL(page.url()).pathname, "/coach");
  });

  test("a failed tool shows its chip in error; a reply can carry two cards", async () => {
    const page = await openCoach();
    await send(page, "simulate tool error");
    await replyFinished(page);
    const chip = page.locator(".coach-tool-chip-error");
    assert.match(await chip.textContent(), /Garmin unavailable/);
    await send(page, "simulate two cards");
    await replyFinished(page);
    // While streaming the view holds the latest card; stored, a message shows its first.
    await page.getByRole("region", { name: /Garmin data for/ }).first().waitFor();
  });
});

describe("moving between conversations", () => {
  test("switch, search, delete down to the last one, and clear", async () => {
    const page = await openCoach();
    await send(page, "First topic about sleep");
    await replyFinished(page);
    await page.getByRole("button", { name: "New conversation" }).click();
    await page.waitForFunction(() => document.querySelectorAll("[data-testid='coach-message']").length === 0);
    await send(page, "Second topic about steps");
    await replyFinished(page);
    const list = page.getByRole("complementary", { name: "Conversations" });
    await list.getByRole("button", { name: /^First topic/ }).click();
    await messages(page).first().getByText("First topic about sleep").waitFor();

    const search = list.getByRole("searchbox", { name: "Search conversations" });
    await search.fill("steps");
    await list.getByRole("button", { name: /^First topic/ }).waitFor({ state: "detached" });
    await search.fill("nothing like this");
    await list.getByText("No matches.").waitFor();
    await search.fill("");

    // The done event that names another conversation moves the view there.
    await send(page, "simulate switch to a new place");
    await replyFinished(page);
    await messages(page).last().getByText("I moved this into a conversation of its own.").waitFor();
    assert.equal(await messages(page).count(), 2);

    await page.getByRole("button", { name: "Clear" }).click();
    await page.waitForFunction(() => document.querySelectorAll("[data-testid='coach-message']").length === 0);

    const deleteButtons = list.getByRole("button", { name: "Delete conversation" });
    for (let remaining = await deleteButtons.count(); remaining > 0; remaining -= 1) {
      await list.locator("li").first().hover();
      await deleteButtons.first().click();
      if (remaining > 1) await page.waitForFunction((left) => document.querySelectorAll(".coach-list li").length === left, remaining - 1);
    }
    // Deleting the last one opens a fresh, empty conversation (the deleted one may still be listed for a
    // moment, so the wait is for the fresh one to be the only one).
    await page.waitForFunction(() => {
      const items = document.querySelectorAll(".coach-list li");
      return items.length === 1 && items[0].textContent.includes("New conversation");
    });
    await send(page, "after all that");
    await replyFinished(page);
  });
});

describe("the narrow layout", () => {
  test("at 600 px the conversation stands alone above the bottom bar", async () => {
    const page = await openCoach({ viewport: NARROW_VIEWPORT });
    await page.getByRole("heading", { name: /, Mara\.$/ }).waitFor();
    assert.equal(await page.getByRole("complementary", { name: "Conversations" }).isVisible(), false);
    await keepScreenshot(page, "coach-welcome-narrow");
    await send(page, "How did I sleep?");
    await replyFinished(page);
    const box = await page.locator(".coach-view").boundingBox();
    assert.ok(box.height <= NARROW_VIEWPORT.height - 84 + 1, `the view is ${box.height} px high`);
    await keepScreenshot(page, "coach-reply-narrow");
    await assertAccessible(page, "the Coach at 600 px");
  });
});

describe("scrolling", () => {
  test("scrolling up during a reply stops following it; coming back resumes", async () => {
    const page = await openCoach({ viewport: { width: 1180, height: 520 } });
    for (const question of ["How did I sleep?", "How is my recovery?"]) {
      await send(page, question);
      await replyFinished(page);
    }
    await send(page, "How did I sleep last night then?");
    await messages(page).last().locator(".coach-bubble").waitFor();
    const area = page.locator(".coach-messages");
    const distance = () => area.evaluate((element) => element.scrollHeight - element.scrollTop - element.clientHeight);
    await area.hover();
    await page.mouse.wheel(0, -400);
    await page.waitForFunction(() => {
      const element = document.querySelector(".coach-messages");
      return element.scrollHeight - element.scrollTop - element.clientHeight > 200;
    });
    const away = await distance();
    await page.waitForTimeout(REPLY_PACE_MS * 5);
    assert.ok((await distance()) >= away, "the list was pulled back to its end");
    await area.evaluate((element) => {
      element.scrollTop = element.scrollHeight;
    });
    await page.waitForTimeout(REPLY_PACE_MS * 5);
    assert.ok((await distance()) < 80, "the list stopped following after coming back");
    await replyFinished(page);
    assert.ok((await distance()) < 80);
  });
});
