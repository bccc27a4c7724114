// What the browser benchmarks share: a UI build that calls a stand-in on a free loopback port, and a
// signed-in page on that build.
import { spawn } from "node:child_process";
import { availableParallelism, loadavg } from "node:os";
import path from "node:path";
import { createAccount, signInBrowser } from "../apps/web/e2e/support/accounts.mjs";
import { launchBrowser, WIDE_VIEWPORT } from "../apps/web/e2e/support/browser.mjs";
import { repoRoot } from "../apps/web/e2e/support/paths.mjs";
import { freePort } from "../apps/web/e2e/support/ports.mjs";
import { startStandin } from "../apps/web/e2e/support/standin.mjs";
import { startStaticServer } from "../apps/web/e2e/support/staticServer.mjs";

/** Builds the UI into `webDir` for a service on `port`. */
export function buildWebFor(port, webDir) {
  return new Promise((resolve, reject) => {
    const vite = path.join(repoRoot, "node_modules/.bin/vite");
    const args = ["build", "--config", "apps/web/vite.config.ts", "--outDir", webDir, "--emptyOutDir", "--logLevel", "warn"];
    const child = spawn(vite, args, {
      cwd: repoRoot,
      stdio: "inherit",
      env: { ...process.env, KOVA_SERVICE_URL: `http://127.0.0.1:${port}` },
    });
    child.once("exit", (code) => (code === 0 ? resolve() : reject(new Error(`vite build exited with ${code}`))));
  });
}

/**
 * Builds the UI into `webDir`, serves it against a fresh stand-in and runs `measure` on a wide page signed
 * in as a new onboarded account; prints the machine's load with the figures and stops everything after.
 */
export async function measureSignedIn({ webDir, label }, measure) {
  const port = await freePort();
  await buildWebFor(port, webDir);
  const service = await startStandin(port);
  const web = await startStaticServer(webDir);
  const browser = await launchBrowser();
  try {
    const account = await createAccount(service.url, { label, onboarded: true });
    const page = await browser.freshPage(WIDE_VIEWPORT);
    await signInBrowser(browser.context, service.url, account);
    await measure({ page, account, origin: web.origin });
    // Wall-clock figures: on a machine busy with other work they include the wait for a core.
    console.log(`  machine load average while measuring: ${loadavg()[0].toFixed(1)} on ${availableParallelism()} cores`);
  } finally {
    await browser.close();
    await web.stop();
    await service.stop();
  }
}
