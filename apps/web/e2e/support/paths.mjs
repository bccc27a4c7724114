import { fileURLToPath } from "node:url";

export const repoRoot = fileURLToPath(new URL("../../../../", import.meta.url));
export const e2eWebDir = process.env.KOVA_E2E_WEB_DIR ?? fileURLToPath(new URL("build/web-e2e/", `file://${repoRoot}`));
export const screenshotDir = fileURLToPath(new URL("build/e2e-screenshots/", `file://${repoRoot}`));

/** The port the e2e bundle sends its service requests to (see run.mjs). */
export function servicePort() {
  const port = Number(process.env.KOVA_E2E_SERVICE_PORT);
  if (!Number.isInteger(port) || port <= 0) {
    throw new Error("KOVA_E2E_SERVICE_PORT is not set: run the browser tests through apps/web/e2e/run.mjs");
  }
  return port;
}
