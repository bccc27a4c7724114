// Builds the UI for the browser tests against a stand-in on a free loopback port, then runs every
// *.test.mjs here one file at a time (each file starts and stops the servers it needs).
import { spawn } from "node:child_process";
import { readdir } from "node:fs/promises";
import path from "node:path";
import { e2eWebDir, repoRoot } from "./support/paths.mjs";
import { freePort } from "./support/ports.mjs";

function run(command, args, env) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { cwd: repoRoot, stdio: "inherit", env: { ...process.env, ...env } });
    child.once("exit", (code, signal) => resolve(code ?? (signal ? 1 : 0)));
  });
}

const servicePort = await freePort();
const built = await run(
  path.join(repoRoot, "node_modules/.bin/vite"),
  ["build", "--config", "apps/web/vite.config.ts", "--outDir", e2eWebDir, "--emptyOutDir", "--logLevel", "warn"],
  { KOVA_SERVICE_URL: `http://127.0.0.1:${servicePort}` },
);
if (built !== 0) process.exit(built);

const here = path.dirname(new URL(import.meta.url).pathname);
const only = process.argv.slice(2);
const files = (await readdir(here))
  .filter((name) => name.endsWith(".test.mjs"))
  .filter((name) => only.length === 0 || only.some((wanted) => name.includes(wanted)))
  .sort()
  .map((name) => path.join(here, name));

process.exit(
  await run(process.execPath, ["--test", "--test-concurrency=1", "--test-timeout=180000", ...files], {
    KOVA_E2E_SERVICE_PORT: String(servicePort),
    KOVA_E2E_WEB_DIR: e2eWebDir,
  }),
);
