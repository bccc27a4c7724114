// Kova installed into a temporary prefix the way `make install` does it: every file in place, the
// menu entry and metainfo accepted by the freedesktop validators, and the menu entry's Exec line
// starting the installed program.
import assert from "node:assert/strict";
import { execFile, execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { after, before, test } from "node:test";
import { promisify } from "node:util";

import { repo, stopChild } from "./desktop-services.mjs";
import { listWindows, waitFor } from "./x11.mjs";

const prefix = mkdtempSync(`${tmpdir()}/kova-prefix-`);
const installed = (path) => `${prefix}/${path}`;
const menuEntry = installed("share/applications/com.kova.desktop.desktop");
const metainfo = installed("share/metainfo/com.kova.desktop.metainfo.xml");

before(() => {
  execFileSync("cmake", ["--install", `${repo}build/desktop`, "--prefix", prefix], { stdio: "ignore" });
});

after(() => rmSync(prefix, { recursive: true, force: true }));

// The value of `key` in a desktop entry's main group.
function entryValue(file, key) {
  return readFileSync(file, "utf8").match(new RegExp(`^${key}=(.*)$`, "m"))?.[1];
}

test("the executable, the menu entry, the metainfo and every icon size are installed", () => {
  for (const path of [
    "bin/kova",
    "share/applications/com.kova.desktop.desktop",
    "share/metainfo/com.kova.desktop.metainfo.xml",
    "share/icons/hicolor/32x32/apps/com.kova.desktop.png",
    "share/icons/hicolor/48x48/apps/com.kova.desktop.png",
    "share/icons/hicolor/128x128/apps/com.kova.desktop.png",
    "share/icons/hicolor/256x256/apps/com.kova.desktop.png",
    "share/icons/hicolor/scalable/apps/com.kova.desktop.svg",
  ]) {
    assert.ok(existsSync(installed(path)), `${path} is missing`);
  }
  // Starting at login is the Debian package's choice; an install from source turns nothing on.
  assert.ok(!existsSync(installed("etc")) && !existsSync("/etc/xdg/autostart/com.kova.desktop.desktop"));
  assert.equal(entryValue(menuEntry, "Icon"), "com.kova.desktop");
  assert.equal(entryValue(menuEntry, "StartupWMClass"), "Kova");
});

test("desktop-file-validate and appstreamcli accept the menu entry and the metainfo", async () => {
  const run = promisify(execFile);
  const entryCheck = await run("desktop-file-validate", [menuEntry]);
  assert.equal(`${entryCheck.stdout}${entryCheck.stderr}`, "");
  const metainfoCheck = await run("appstreamcli", ["validate", "--no-net", "--pedantic", metainfo]);
  assert.match(metainfoCheck.stdout, /Validation was successful/);
});

test("the menu entry's Exec line starts the installed Kova, whose window carries the entry's class", async () => {
  const exec = entryValue(menuEntry, "Exec");
  assert.equal(exec, installed("bin/kova"));
  const host = spawn(exec, [], { stdio: ["ignore", "ignore", "inherit"] });
  try {
    const main = await waitFor(
      "the installed Kova's window",
      async () => (await listWindows()).find((window) => window.title === "Kova" && window.pid === host.pid),
      30_000,
    );
    const wmClass = execFileSync("xprop", ["-id", String(main.id), "WM_CLASS"], { encoding: "utf8" });
    assert.match(wmClass, /"kova", "Kova"/);
  } finally {
    await stopChild(host);
  }
});
