// How the Coach renders a long streamed reply: 50 earlier messages, then a 20,000-token Markdown reply
// (headings, lists, tables, code) fed in small pieces, in headless Chromium. Prints the median render
// time per piece in the first and last tenth of the reply, the total, and whether any earlier message
// rendered again. The target: the last tenth costs at most 1.2 times the first.
/* global window -- page.evaluate runs in the page */
import path from "node:path";
import react from "@vitejs/plugin-react";
import { build } from "vite";
import { launchBrowser, WIDE_VIEWPORT } from "../apps/web/e2e/support/browser.mjs";
import { repoRoot } from "../apps/web/e2e/support/paths.mjs";
import { startStaticServer } from "../apps/web/e2e/support/staticServer.mjs";

const EARLIER_MESSAGES = 50;
const REPLY_TOKENS = 20_000;
const CHARS_PER_TOKEN = 4;
const PIECE_TOKENS = 3;
const outDir = path.join(repoRoot, "build/bench-coach-stream");

function section(n) {
  return [
    `## Part ${n}: what your week says`,
    `Your **sleep** held steady on ${n % 7} nights, and the *recovery* trend is ${n % 2 ? "rising" : "flat"}. ` +
      `Here is [the reasoning](https://example.com/${n}) in short, with \`inline code\` for the numbers.`,
    `- Keep the easy run on day ${n}\n- Screens away an hour before bed\n- One longer walk at the weekend`,
    `| Signal | Value |\n|---|---|\n| Sleep score | ${60 + (n % 30)} |\n| HRV | ${40 + (n % 20)} ms |`,
    "```ts\nconst target = { bedtime: \"23:00\", nights: 5 };\n```",
    `1. Wind down at 22:${String(n % 60).padStart(2, "0")}\n2. Lights out by 23:00`,
  ].join("\n\n");
}

function longReply() {
  const parts = [];
  let length = 0;
  for (let n = 1; length < REPLY_TOKENS * CHARS_PER_TOKEN; n += 1) {
    const text = section(n);
    parts.push(text);
    length += text.length + 2;
  }
  return parts.join("\n\n");
}

// Pieces of about three tokens, cut at spaces as a model's deltas would arrive.
function pieces(text) {
  const out = [];
  const size = PIECE_TOKENS * CHARS_PER_TOKEN;
  for (let start = 0; start < text.length; ) {
    let end = Math.min(text.length, start + size);
    const space = text.indexOf(" ", end);
    if (space !== -1 && space - end < 8) end = space + 1;
    out.push(text.slice(start, end));
    start = end;
  }
  return out;
}

function earlierMessages() {
  return Array.from({ length: EARLIER_MESSAGES }, (_, i) => ({
    id: `earlier-${i}`,
    role: i % 2 ? "assistant" : "user",
    content: i % 2 ? section(i) : `Question ${i}: how did I sleep?`,
    createdAt: "2026-12-15T09:00:00.000Z",
  }));
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;

await build({
  root: path.join(repoRoot, "bench/coach-stream"),
  base: "/",
  logLevel: "warn",
  plugins: [react()],
  define: { __KOVA_SERVICE_URL__: JSON.stringify("http://127.0.0.1:9") },
  build: { outDir, emptyOutDir: true },
});

const web = await startStaticServer(outDir);
const browser = await launchBrowser();
try {
  const page = await browser.freshPage(WIDE_VIEWPORT);
  await page.goto(`${web.origin}/index.html`);
  await page.waitForFunction(() => typeof window.runBench === "function");
  const reply = longReply();
  const replyPieces = pieces(reply);
  const result = await page.evaluate(([earlier, all]) => window.runBench(earlier, all), [earlierMessages(), replyPieces]);
  const tenth = Math.floor(result.perPiece.length / 10);
  const first = median(result.perPiece.slice(0, tenth));
  const last = median(result.perPiece.slice(-tenth));
  const ratio = last / first;
  const firstMean = mean(result.perPiece.slice(0, tenth));
  const lastMean = mean(result.perPiece.slice(-tenth));
  console.log(`coach streaming: ${EARLIER_MESSAGES} earlier messages, reply of ~${REPLY_TOKENS} tokens (${reply.length} characters) in ${replyPieces.length} pieces`);
  console.log(`  median render per piece, first tenth: ${first.toFixed(3)} ms`);
  console.log(`  median render per piece, last tenth:  ${last.toFixed(3)} ms (${ratio.toFixed(2)} × the first; target ≤ 1.20)`);
  console.log(`  mean render per piece, first tenth ${firstMean.toFixed(3)} ms, last tenth ${lastMean.toFixed(3)} ms`);
  console.log(`  total for all pieces: ${(result.total / 1000).toFixed(2)} s`);
  console.log(`  earlier messages rendered again: ${result.earlierRenders}`);
  if (ratio > 1.2 || result.earlierRenders > 0) process.exitCode = 1;
} finally {
  await browser.close();
  await web.stop();
}
