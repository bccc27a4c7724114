import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// Starts the local stand-in service for tests: a free port, a throw-away data directory, and
// everything it prints kept so a test can read what it "sent" (the WhatsApp codes).

export const STANDIN_BINARY = fileURLToPath(
  new URL("../../../build/standin/kova-standin", import.meta.url),
);

export function standinIsBuilt(): boolean {
  return existsSync(STANDIN_BINARY);
}

export interface RunningStandin {
  baseUrl: string;
  /** Everything the stand-in has printed on standard output so far. */
  output(): string;
  stop(): Promise<void>;
}

export async function startStandin(extraArgs: string[] = []): Promise<RunningStandin> {
  const dataDir = mkdtempSync(join(tmpdir(), "kova-standin-contract-"));
  const child: ChildProcessWithoutNullStreams = spawn(
    STANDIN_BINARY,
    ["--port", "0", "--data-dir", dataDir, "--reply-pace-ms", "0", ...extraArgs],
    { stdio: ["pipe", "pipe", "pipe"] },
  );
  let printed = "";
  let errors = "";
  child.stdout.setEncoding("utf8").on("data", (chunk: string) => (printed += chunk));
  child.stderr.setEncoding("utf8").on("data", (chunk: string) => (errors += chunk));

  const baseUrl = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`stand-in did not start: ${errors}`)), 15_000);
    const look = () => {
      const found = /^listening on (http:\/\/\S+)$/m.exec(printed);
      if (found?.[1]) {
        clearTimeout(timer);
        child.stdout.off("data", look);
        resolve(found[1]);
      }
    };
    child.stdout.on("data", look);
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`stand-in exited with ${code}: ${errors}`));
    });
  });

  return {
    baseUrl,
    output: () => printed,
    stop: () =>
      new Promise<void>((resolve) => {
        const finish = () => {
          rmSync(dataDir, { recursive: true, force: true });
          resolve();
        };
        if (child.exitCode !== null) return finish();
        child.once("exit", finish);
        child.kill("SIGTERM");
      }),
  };
}
