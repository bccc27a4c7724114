// The desktop services a test run starts for the real host: stand-ins for the notification daemon
// and the tray's status-notifier watcher on the session bus, and WebKitWebDriver.
import { spawn } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

import { Builder, Capabilities } from "selenium-webdriver";

import { listWindows, tool, waitFor } from "./x11.mjs";

const servicesScript = fileURLToPath(new URL("./fake_desktop_services.py", import.meta.url));
export const repo = fileURLToPath(new URL("../../../", import.meta.url));
export const kovaBinary = process.env.KOVA_BINARY ?? `${repo}build/desktop/kova`;

/**
 * Makes a script that notes each address the session's default handler for web, mail and phone addresses,
 * writing to `log` (emptied now); returns the function that reads the addresses noted so far.
 */
export function installAddressRecorder(log) {
  const { XDG_DATA_HOME: data, XDG_CONFIG_HOME: config } = process.env;
  const recorder = `${log}.sh`;
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(recorder, 0o755);
  const schemes = ["http", "https", "mailto", "tel"].map((scheme) => `x-scheme-handler/${scheme}`);
  mkdirSync(`${data}/applications`, { recursive: true });
  writeFileSync(
    `${data}/applications/kova-test-recorder.desktop`,
    `[Desktop Entry]\nType=Application\nName=Address recorder\nExec=${recorder} %u\nNoDisplay=true\nMimeType=${schemes.join(";")};\n`,
  );
  writeFileSync(
    `${config}/mimeapps.list`,
    `[Default Applications]\n${schemes.map((type) => `${type}=kova-test-recorder.desktop`).join("\n")}\n`,
  );
  writeFileSync(log, "");
  return () => (existsSync(log) ? readFileSync(log, "utf8").split("\n").filter(Boolean) : []);
}

// Starts the fake notification daemon and watcher; `events` collects what they saw.
export async function startFakeDesktopServices() {
  // The system's Python: it carries the GObject bindings.
  const child = spawn("/usr/bin/python3", [servicesScript], { stdio: ["ignore", "pipe", "inherit"] });
  const events = [];
  createInterface({ input: child.stdout }).on("line", (line) => events.push(JSON.parse(line)));
  await waitFor("the fake desktop services", () => events.some((event) => event.ready), 15_000);
  return {
    events,
    notifications: () => events.filter((event) => event.notification).map((event) => event.notification),
    trayItem: () => events.find((event) => event.item)?.item,
    stop: () => stopChild(child),
  };
}

export async function stopChild(child, signal = "SIGTERM") {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once("exit", resolve));
  child.kill(signal);
  const timer = setTimeout(() => child.kill("SIGKILL"), 5_000);
  await ended;
  clearTimeout(timer);
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// WebKitWebDriver on a free local port; resolves once it answers its status request.
export async function startWebDriver() {
  const port = await freePort();
  const child = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: ["ignore", "ignore", "inherit"] });
  const url = `http://127.0.0.1:${port}`;
  await waitFor("WebKitWebDriver", async () => (await fetch(`${url}/status`)).ok, 15_000);
  return { url, stop: () => stopChild(child) };
}

// A WebDriver session on a Kova that `webDriver` starts from `binary`, returned once the main window's
// page has loaded with the host's bridge: a script run before then would act on the empty first document
// (a navigation made there is lost when the app page arrives).
export async function openKovaSession(webDriver, binary = kovaBinary) {
  const capabilities = new Capabilities({
    browserName: "Kova",
    "webkitgtk:browserOptions": { binary, args: ["--automation"] },
  });
  const driver = await new Builder().usingServer(webDriver.url).withCapabilities(capabilities).build();
  await driver.manage().setTimeouts({ script: 20_000, pageLoad: 30_000, implicit: 0 });
  await waitFor(
    "the main page with the host bridge",
    () => driver.executeScript("return document.readyState === 'complete' && !!window.__kovaHost"),
    30_000,
  );
  return driver;
}

// The window the host shows with `title`, once it is listed.
export function hostWindow(title) {
  return waitFor(`the window titled ${title}`, async () => (await listWindows()).find((window) => window.title === title));
}

// The host hides its windows instead of closing them, so ending a WebDriver session leaves it running:
// this stops the process itself.
export function endKova(pid) {
  if (!pid) return;
  try {
    process.kill(pid, "SIGTERM");
  } catch {
    // already gone
  }
}

// Calls `method` of the dbusmenu or tray item at `bus` `path` through gdbus.
export function dbusCall(bus, path, method, ...args) {
  return tool("gdbus", ["call", "--session", "--dest", bus, "--object-path", path, "--method", method, ...args]);
}

// The tray menu's items as [id, label] pairs, read through the item's real D-Bus menu.
export async function trayMenu(item) {
  const menuReply = await dbusCall(item.bus, item.path, "org.freedesktop.DBus.Properties.Get",
    "org.kde.StatusNotifierItem", "Menu");
  const menuPath = menuReply.match(/objectpath '([^']+)'/)[1];
  const layout = await dbusCall(item.bus, menuPath, "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "@as []");
  const entries = [...layout.matchAll(/\((\d+), \{[^}]*'label': <'([^']+)'>/g)].map((m) => [Number(m[1]), m[2]]);
  return { menuPath, entries };
}

export async function clickTrayItem(item, label) {
  const { menuPath, entries } = await trayMenu(item);
  const entry = entries.find(([, text]) => text === label);
  if (!entry) throw new Error(`the tray menu has no item ${label}: ${JSON.stringify(entries)}`);
  await dbusCall(item.bus, menuPath, "com.canonical.dbusmenu.Event", "--", String(entry[0]), "clicked", "<0>", "0");
}

// The _NET_WM_STATE atoms of an X window, e.g. ["_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE"].
export async function windowStates(id) {
  const out = await tool("xprop", ["-id", String(id), "_NET_WM_STATE"]);
  return out.includes("=") ? out.split("=")[1].split(",").map((atom) => atom.trim()) : [];
}

// Top-level windows from bottom to top, as the window manager stacks them.
export async function stackingOrder() {
  const out = await tool("xprop", ["-root", "_NET_CLIENT_LIST_STACKING"]);
  return [...out.matchAll(/0x[0-9a-f]+/g)].map((m) => Number.parseInt(m[0], 16));
}
