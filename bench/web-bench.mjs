// What the browser benchmarks share: a free loopback port for the stand-in, and a UI build that calls it.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import path from "node:path";
import { repoRoot } from "../apps/web/e2e/support/paths.mjs";

export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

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
