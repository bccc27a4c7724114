// The test server must answer like the host's file lookup, or route paths would not load as they do in the app.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { resolveAsset } from "./support/staticServer.mjs";

let root;

before(async () => {
  root = await mkdtemp(path.join(tmpdir(), "kova-e2e-static-"));
  await mkdir(path.join(root, "assets"));
  await mkdir(path.join(root, "guide"));
  await Promise.all([
    writeFile(path.join(root, "index.html"), "start"),
    writeFile(path.join(root, "assets/app.js"), "script"),
    writeFile(path.join(root, "about.html"), "about"),
    writeFile(path.join(root, "guide/index.html"), "guide"),
  ]);
});

after(async () => {
  await rm(root, { recursive: true, force: true });
});

test("files, then .html, then /index.html, and the start page for everything else", async () => {
  const cases = [
    ["/assets/app.js", "assets/app.js"],
    ["/about", "about.html"],
    ["/guide", "guide/index.html"],
    ["/", "index.html"],
    ["/settings/profile", "index.html"],
    ["/assets", "index.html"],
    ["/../../etc/passwd", "index.html"],
    ["/assets/%2e%2e/%2e%2e/secret", "index.html"],
    ["/%E0%A4%A", "index.html"],
  ];
  for (const [requestPath, expected] of cases) {
    assert.equal(await resolveAsset(root, requestPath), path.join(root, expected), requestPath);
  }
});
