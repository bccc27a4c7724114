// How fast the coach's reply stream is read: a long reply of small delta events, delivered in small
// chunks, through the same reader the Coach view uses. Prints events and bytes per second.
import { streamChatReply } from "../apps/web/service/chat";
import { ServiceClient } from "../apps/web/service/client";
import { readReplyPayloads } from "../apps/web/service/reply-stream";
import { chunkedBody, cutAt } from "../apps/web/service/stream-fixtures";

const DELTA_EVENTS = 20_000;
const CHUNK_SIZES = [64, 1024];
const RUNS = 5;

function replyText(): string {
  const blocks: string[] = [];
  for (let index = 0; index < DELTA_EVENTS; index += 1) {
    if (index % 1000 === 0) {
      blocks.push(`event: message\ndata: {"type":"tool","toolName":"garmin_day","phase":"start","label":"Reading"}`);
    }
    blocks.push(`data: {"type":"delta","text":"Schlaf gut ${index} — 😴 "}`);
  }
  blocks.push('data: {"type":"done"}');
  return `${blocks.join("\n\n")}\n\n`;
}

function offsets(length: number, chunkSize: number): number[] {
  return Array.from({ length: Math.ceil(length / chunkSize) - 1 }, (_, index) => (index + 1) * chunkSize);
}

function clientAnswering(chunks: Uint8Array[]): ServiceClient {
  return new ServiceClient({
    baseUrl: "http://127.0.0.1:1",
    isDesktopHost: () => false,
    tokenStore: { read: async () => null, write: async () => undefined, delete: async () => undefined },
    fetch: async () => new Response(chunkedBody(chunks).body),
  });
}

async function timeRun(read: () => Promise<number>): Promise<{ seconds: number; events: number }> {
  const started = performance.now();
  const events = await read();
  return { seconds: (performance.now() - started) / 1000, events };
}

// The cost of the body stream itself, for comparison: every chunk read, nothing decoded.
async function countChunks(body: ReadableStream<Uint8Array>): Promise<number> {
  const reader = body.getReader();
  let chunks = 0;
  while (!(await reader.read()).done) {
    chunks += 1;
  }
  return chunks;
}

async function countEvents(events: AsyncIterable<unknown>): Promise<number> {
  const iterator = events[Symbol.asyncIterator]();
  let seen = 0;
  while (!(await iterator.next()).done) {
    seen += 1;
  }
  return seen;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
}

const text = replyText();
const byteLength = new TextEncoder().encode(text).length;
console.log(`stream reader: ${DELTA_EVENTS} delta events, ${byteLength} bytes, median of ${RUNS} runs`);

for (const chunkSize of CHUNK_SIZES) {
  const chunks = cutAt(text, offsets(byteLength, chunkSize));
  const readers: [string, () => Promise<number>][] = [
    ["body chunks only", () => countChunks(chunkedBody(chunks).body)],
    ["framing only", () => countEvents(readReplyPayloads(chunkedBody(chunks).body))],
    ["streamChatReply", () => countEvents(streamChatReply("bench", undefined, null, clientAnswering(chunks)))],
  ];
  for (const [name, read] of readers) {
    await timeRun(read);
    const runs = [];
    for (let run = 0; run < RUNS; run += 1) {
      runs.push(await timeRun(read));
    }
    const seconds = median(runs.map((run) => run.seconds));
    const items = runs[0]?.events ?? 0;
    const unit = name === "body chunks only" ? "chunks" : "events";
    console.log(
      `  ${chunkSize} B chunks, ${name}: ${items} ${unit} in ${(seconds * 1000).toFixed(1)} ms, ` +
        `${Math.round(items / seconds)} ${unit}/s, ${(byteLength / seconds / 1e6).toFixed(2)} MB/s`,
    );
  }
}
