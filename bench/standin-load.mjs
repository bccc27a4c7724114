// Load on the stand-in service: sign-ups per second, bursts of paced coach streams and the
// latency of a plain request during a burst and while slow clients trickle their headers.
// Usage: node bench/standin-load.mjs [path/to/kova-standin]   (default build/standin/kova-standin)
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";

const binary = process.argv[2] ?? "build/standin/kova-standin";
const dataDir = mkdtempSync(path.join(tmpdir(), "kova-bench-"));
const standin = spawn(binary, ["--port", "0", "--data-dir", dataDir], {
  stdio: ["ignore", "pipe", "inherit"],
});
const base = await new Promise((resolve, reject) => {
  standin.on("exit", (code) => reject(new Error(`the stand-in exited with ${code}`)));
  createInterface({ input: standin.stdout }).on("line", (line) => {
    const found = /^listening on (\S+)/.exec(line);
    if (found) resolve(found[1]);
  });
});

const now = () => performance.now();
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const ms = (value) => `${value.toFixed(1)} ms`;
const summary = (values) =>
  `p50 ${ms(percentile(values, 50))}, p99 ${ms(percentile(values, 99))}, max ${ms(Math.max(...values))}`;

async function post(pathname, body, token) {
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = `Bearer ${token}`;
  return fetch(base + pathname, { method: "POST", headers, body: JSON.stringify(body) });
}

async function signUp(email) {
  const response = await post("/api/auth/signup", { email, password: "correct horse battery" });
  if (response.status !== 201) throw new Error(`sign-up answered ${response.status}`);
  return (await response.json()).sessionToken;
}

// A plain request every 20 ms until `until` settles; returns the latencies. One not answered
// within 30 s counts as 30 s, so a server that never answers still ends the run.
const patience = 30_000;
async function plainRequestsDuring(until) {
  const latencies = [];
  let running = true;
  until.finally(() => (running = false));
  while (running) {
    const started = now();
    try {
      const response = await fetch(base + "/api/auth/me", { signal: AbortSignal.timeout(patience) });
      await response.arrayBuffer();
      latencies.push(now() - started);
    } catch {
      latencies.push(patience);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return latencies;
}

async function streamReply(token, index) {
  const started = now();
  const response = await post("/api/chat", { message: `How did I sleep? (${index})` }, token);
  const reader = response.body.getReader();
  let firstByte = null;
  for (;;) {
    const { done, value } = await reader.read();
    if (value && firstByte === null) firstByte = now() - started;
    if (done) break;
  }
  return { firstByte, whole: now() - started };
}

try {
  console.log(`stand-in: ${binary}`);
  const signUps = 40;
  let started = now();
  let next = 0;
  await Promise.all(
    Array.from({ length: 4 }, async () => {
      while (next < signUps) await signUp(`load-${next++}@example.com`);
    }),
  );
  console.log(`sign-ups: ${((signUps * 1000) / (now() - started)).toFixed(1)} per second (4 at a time)`);

  const token = await signUp("streams@example.com");
  for (const streams of [50, 100]) {
    const burst = Promise.all(Array.from({ length: streams }, (_, i) => streamReply(token, i)));
    const plain = plainRequestsDuring(burst);
    const replies = await burst;
    console.log(
      `${streams} paced streams: first byte ${summary(replies.map((r) => r.firstByte))}; ` +
        `whole reply ${summary(replies.map((r) => r.whole))}`,
    );
    console.log(`  plain request during the burst: ${summary(await plain)}`);
  }

  const slow = Array.from({ length: 40 }, () => net.connect(new URL(base).port, "127.0.0.1"));
  for (const socket of slow) socket.on("error", () => {});
  const header = "GET /api/auth/me HTTP/1.1\r\nHost: x\r\nX-Slow: " + "a".repeat(64);
  let sent = 0;
  const trickle = setInterval(() => {
    for (const socket of slow) socket.write(header[sent % header.length]);
    sent++;
  }, 2000);
  const plain = await plainRequestsDuring(new Promise((resolve) => setTimeout(resolve, 8000)));
  clearInterval(trickle);
  for (const socket of slow) socket.destroy();
  console.log(`plain request during 40 slow-header connections: ${summary(plain)}`);
} finally {
  standin.kill("SIGTERM");
  rmSync(dataDir, { recursive: true, force: true });
}
