// The Coach in the real host window against the stand-in: a reply streams in, and a link in it reaches
// the system's handler for web addresses while the app window stays where it was. The UI built into the
// host calls the service at 127.0.0.1:8000, so the test runs in a network namespace of its own, where
// that port is private to it.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";

import { By, Key } from "selenium-webdriver";

import { createAccount } from "../../web/e2e/support/accounts.mjs";
import { startStandin } from "../../web/e2e/support/standin.mjs";
import { endKova, hostWindow, installAddressRecorder, openKovaSession, repo, startFakeDesktopServices, startWebDriver } from "./desktop-services.mjs";
import { insidePrivateNetwork, testInPrivateNetwork } from "./private-network.mjs";
import { captureWindow, listWindows, waitFor } from "./x11.mjs";

const SERVICE_PORT = 8000;
const REPLY_LINK = "https://www.sleepfoundation.org/sleep-hygiene";

if (!insidePrivateNetwork) {
  testInPrivateNetwork("the Coach in the real window (run in a private network)", import.meta.url);
} else {
  const shots = `${repo}build/desktop-webdriver`;
  mkdirSync(shots, { recursive: true });
  const openedAddresses = installAddressRecorder(`${shots}/coach-opened-addresses.log`);

  let service;
  let desktop;
  let webDriver;
  let driver;
  let kovaPid;

  before(async () => {
    service = await startStandin(SERVICE_PORT, ["--reply-pace-ms", "40"]);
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

  const count = (css) => driver.executeScript(`return document.querySelectorAll(${JSON.stringify(css)}).length`);

  test("a reply streams in the window and its link goes to the system's handler", async () => {
    const account = await createAccount(service.url, { label: "desktop-coach", onboarded: true });
    await waitFor("the app", () => driver.executeScript("return document.querySelector('main') !== null"), 30_000);
    await driver.executeScript("history.pushState(null, '', '/login'); dispatchEvent(new PopStateEvent('popstate'));");
    const email = await waitFor("the sign-in form", () => driver.findElement(By.css("input[type='email']")), 30_000);
    await email.sendKeys(account.email);
    await driver.findElement(By.css("input[type='password']")).sendKeys(account.password);
    await driver.findElement(By.css("button[type='submit']")).click();
    await waitFor("the navigation", () => driver.findElement(By.css("a[href='/coach']")), 30_000);
    await driver.findElement(By.css("a[href='/coach']")).click();

    // A new account is asked for a name first.
    const name = await waitFor("the name prompt", () => driver.findElement(By.css("input[aria-label='What Kova should call you']")), 30_000);
    await name.sendKeys("Mara", Key.ENTER);
    const composer = await waitFor("the composer", () => driver.findElement(By.css("textarea[aria-label='Message']")), 30_000);
    await composer.sendKeys("How did I sleep?", Key.ENTER);

    // Streaming: the stop button shows while the text grows piece by piece.
    await waitFor("the reply to start", async () => (await count("button[aria-label='Stop generating']")) === 1, 30_000);
    const lengths = new Set();
    await waitFor(
      "the reply to end",
      async () => {
        lengths.add(await driver.executeScript("return document.querySelector('.coach-message-assistant .coach-bubble')?.textContent.length ?? 0"));
        return (await count("button[aria-label='Send message']")) === 1;
      },
      60_000,
    );
    assert.ok(lengths.size > 2, `the reply did not arrive in pieces: ${[...lengths].join(", ")}`);
    const window = (await listWindows()).find((w) => w.title === "Kova");
    await captureWindow(window.id, `${shots}/coach-main-window.png`);

    const link = await driver.findElement(By.css(`.coach-message-assistant a[href='${REPLY_LINK}']`));
    assert.equal(await link.getAttribute("target"), "_blank");
    const before = await driver.getCurrentUrl();
    const handles = await driver.getAllWindowHandles();
    await link.click();
    await waitFor("the link to reach the system's handler", () => openedAddresses().includes(REPLY_LINK), 30_000);
    assert.equal(await driver.getCurrentUrl(), before);
    assert.deepEqual(await driver.getAllWindowHandles(), handles);
    assert.deepEqual(openedAddresses(), [REPLY_LINK]);
  });
}
