// Runs the stand-in coaching service for a test file on the port the e2e bundle was built for.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { repoRoot } from "./paths.mjs";

const STANDIN_BINARY = process.env.KOVA_STANDIN_BINARY ?? path.join(repoRoot, "build/standin/kova-standin");
const READY_TIMEOUT_MS = 15_000;

/** `flags` go to the stand-in as given, e.g. ["--reply-pace-ms", "400"] for a test that needs slow replies. */
export async function startStandin(port, flags = []) {
  const dataDir = await mkdtemp(path.join(tmpdir(), "kova-e2e-standin-"));
  const child = spawn(STANDIN_BINARY, ["--port", String(port), "--data-dir", dataDir, ...flags], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  const exited = new Promise((resolve) => child.once("exit", resolve));
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`stand-in not ready after ${READY_TIMEOUT_MS} ms:\n${output}`)), READY_TIMEOUT_MS);
    const onData = (chunk) => {
      output += chunk;
      const match = /listening on (http:\/\/\S+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    child.stdout.on("data", onData);
    child.stderr.on("data", (chunk) => (output += chunk));
    child.once("error", (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`stand-in exited with ${code} before it listened:\n${output}`));
    });
  });
  return {
    url,
    /** Everything the stand-in has printed so far, such as the WhatsApp codes it "sends". */
    log: () => output,
    async stop() {
      if (child.exitCode === null) {
        child.kill("SIGTERM");
        await exited;
      }
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}
