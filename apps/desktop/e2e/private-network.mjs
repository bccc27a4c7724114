// The UI built into the host calls its service at 127.0.0.1:8000. A test file that needs the service
// runs itself again in a network namespace of its own, where that port is private to its stand-in
// whatever else runs on the machine, and in a throw-away desktop session of its own, so that nothing it
// leaves behind (a host, a name taken on the session bus) can reach the files after it.
import { spawn } from "node:child_process";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { repo } from "./desktop-services.mjs";

const MARKER = "KOVA_E2E_PRIVATE_NETWORK";

// True in the run inside the private network, where the file's own tests are defined.
export const insidePrivateNetwork = process.env[MARKER] === "1";

// Ends the inner run and everything it started (its desktop session, host, driver, stand-in): they
// share its process group. A polite TERM first, so that the session script tears its servers down.
async function endGroup(child, exited) {
  const signalGroup = (signal) => {
    try {
      process.kill(-child.pid, signal);
    } catch {
      // the group is gone already
    }
  };
  if (child.exitCode === null && child.signalCode === null) {
    signalGroup("SIGTERM");
    const timer = setTimeout(() => signalGroup("SIGKILL"), 5_000);
    await exited;
    clearTimeout(timer);
  }
  signalGroup("SIGKILL");
}

/**
 * Defines the outer test of `fileUrl` (the calling module's `import.meta.url`): the same file run again
 * inside a private network and desktop session, each of its tests allowed `testTimeout` ms and the
 * whole run `timeout` ms; passes when every inner test did, and shows the inner report when not.
 */
export function testInPrivateNetwork(title, fileUrl, { testTimeout = 240_000, timeout = 540_000 } = {}) {
  test(title, { timeout: timeout + 15_000 }, async () => {
    // As root a network namespace needs nothing more; otherwise the user's own namespace provides it.
    const namespace = process.getuid() === 0 ? ["--net"] : ["--user", "--map-root-user", "--net"];
    const environment = { ...process.env, [MARKER]: "1" };
    // Without the runner's marker the inner run is a test run of its own, not a nested one node skips.
    delete environment.NODE_TEST_CONTEXT;
    const child = spawn(
      "unshare",
      [
        ...namespace,
        "--",
        "sh",
        "-c",
        'ip link set lo up && exec "$@"',
        "sh",
        `${repo}scripts/with-desktop-session.sh`,
        process.execPath,
        "--test",
        "--test-reporter=spec",
        "--test-concurrency=1",
        `--test-timeout=${testTimeout}`,
        fileURLToPath(fileUrl),
      ],
      { detached: true, stdio: ["ignore", "pipe", "pipe"], env: environment },
    );
    let report = "";
    child.stdout.on("data", (chunk) => (report += chunk));
    child.stderr.on("data", (chunk) => (report += chunk));
    const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve({ code, signal })));
    let timer;
    const overran = new Promise((resolve) => {
      timer = setTimeout(() => resolve(undefined), timeout);
    });
    const outcome = await Promise.race([exited, overran]);
    clearTimeout(timer);
    // Whatever the outcome, nothing of the inner run outlives it.
    await endGroup(child, exited);
    if (!outcome) throw new Error(`the run inside the private network took over ${timeout} ms:\n${report}`);
    if (outcome.code !== 0) throw new Error(`the tests inside the private network failed:\n${report}`);
    if (!/ℹ fail 0\b/.test(report) || /ℹ pass 0\b/.test(report)) {
      throw new Error(`the run inside the private network ran no passing tests:\n${report}`);
    }
  });
}
