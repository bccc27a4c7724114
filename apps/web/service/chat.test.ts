import { afterEach, describe, expect, it } from "vitest";
import { ZodError } from "zod";
import {
  ChatMessage,
  ChatStreamEvent,
  clearChatHistory,
  createConversation,
  deleteConversation,
  getConversationMessages,
  listConversations,
  streamChatReply,
  ToolDisplay,
} from "./chat";
import { ApiError } from "./client";
import { expectAllRequestsServed, fakeService } from "./fake-service";
import { chatMessage, conversation, IDS, toolDisplay } from "./fixtures";
import { chunkedBody, cutAt, type ChunkedBody } from "./stream-fixtures";

afterEach(expectAllRequestsServed);

/** A client whose POST /api/chat answers with the given body. */
function replyWith(stream: ChunkedBody | { status: number; body: string | null }, desktop = false) {
  const reply = "cancelled" in stream ? new Response(stream.body) : stream;
  return fakeService({ desktop, token: "t-1", expect: [{ method: "POST", path: "/api/chat", reply }] });
}

async function readAll(events: AsyncIterable<ChatStreamEvent>): Promise<ChatStreamEvent[]> {
  const seen: ChatStreamEvent[] = [];
  for await (const event of events) {
    seen.push(event);
  }
  return seen;
}

const display = toolDisplay();
const FULL_STREAM = [
  ": keep-alive\n\n",
  'event: message\nid: 3\ndata: {"type":"delta","text":"Hé"}\n\n',
  'data:{"type":"delta",\ndata:    "text":"llo 😀"}\n\n',
  "retry: 1000\n\n",
  'data: {"type":"tool","toolName":"garmin_day","phase":"start","label":"Reading your sleep","emoji":"🛌"}\n\n',
  `data: ${JSON.stringify({ type: "tool_result", toolName: "garmin_day", display, extra: 1 })}\n\n`,
  `data: {"type":"done","conversationId":"${IDS.conversation}"}\n\n`,
  'data: {"type":"delta","text":"never closed"}\n',
].join("");

const FULL_EVENTS: ChatStreamEvent[] = [
  { type: "delta", text: "Hé" },
  { type: "delta", text: "llo 😀" },
  { type: "tool", toolName: "garmin_day", phase: "start", label: "Reading your sleep", emoji: "🛌" },
  { type: "tool_result", toolName: "garmin_day", display: ToolDisplay.parse(display) },
  { type: "done", conversationId: IDS.conversation },
];

describe("streamChatReply framing", () => {
  it("hands out the events of the whole stream in one chunk", async () => {
    const stream = chunkedBody(cutAt(FULL_STREAM, []));
    const f = replyWith(stream);
    expect(await readAll(streamChatReply("Hello", undefined, undefined, f.client))).toEqual(FULL_EVENTS);
    expect(stream.body.locked).toBe(false);
  });

  it("gives the same events wherever the bytes are cut", async () => {
    const length = new TextEncoder().encode(FULL_STREAM).length;
    for (let cut = 1; cut < length; cut += 1) {
      const f = replyWith(chunkedBody(cutAt(FULL_STREAM, [cut])));
      expect(await readAll(streamChatReply("Hello", undefined, undefined, f.client))).toEqual(FULL_EVENTS);
    }
    const everyByte = Array.from({ length: length - 1 }, (_, index) => index + 1);
    const f = replyWith(chunkedBody(cutAt(FULL_STREAM, everyByte)));
    expect(await readAll(streamChatReply("Hello", undefined, undefined, f.client))).toEqual(FULL_EVENTS);
  });

  it.each([
    ["CRLF separators", 'data: {"type":"delta","text":"a"}\r\n\r\ndata: {"type":"delta","text":"b"}\r\n\r\n'],
    ["comment and field lines only", ": ping\n\nevent: delta\nid: 1\n\n\n\n"],
    ["a final event without a blank line", 'data: {"type":"done"}\n'],
    ["an empty body", ""],
  ])("%s: hands out nothing and ends normally", async (_case, text) => {
    const stream = chunkedBody(cutAt(text, []));
    const f = replyWith(stream);
    expect(await readAll(streamChatReply("Hello", undefined, undefined, f.client))).toEqual([]);
    expect(stream.body.locked).toBe(false);
  });

  it.each([
    ["an unlisted type", '{"type":"thinking","text":"hm"}'],
    ["a tool phase outside the three", '{"type":"tool","toolName":"t","phase":"halfway","label":"x"}'],
    ["a done with a conversation id that is no UUID", '{"type":"done","conversationId":"42"}'],
    ["a trend of one point", JSON.stringify({ type: "tool_result", toolName: "t", display: { ...display, trend: { label: "x", unit: null, points: [{ label: "a", value: 1 }] } } })],
  ])("ends with a validation failure at %s, after the events before it", async (_case, payload) => {
    const stream = chunkedBody(cutAt(`data: {"type":"delta","text":"a"}\n\ndata: ${payload}\n\ndata: {"type":"done"}\n\n`, []));
    const f = replyWith(stream);
    const events = streamChatReply("Hello", undefined, undefined, f.client);
    expect(await events.next()).toEqual({ done: false, value: { type: "delta", text: "a" } });
    await expect(events.next()).rejects.toBeInstanceOf(ZodError);
    expect(stream.body.locked).toBe(false);
    expect(stream.cancelled()).toBe(true);
  });

  it("validates an event only when the caller asks for it, and releases the body when abandoned", async () => {
    const stream = chunkedBody(cutAt('data: {"type":"delta","text":"a"}\n\ndata: {"type":"bogus"}\n\n', []));
    const f = replyWith(stream);
    for await (const event of streamChatReply("Hello", undefined, undefined, f.client)) {
      expect(event).toEqual({ type: "delta", text: "a" });
      break;
    }
    expect(stream.body.locked).toBe(false);
    expect(stream.cancelled()).toBe(true);
  });

  it("releases the body when the caller throws into the sequence", async () => {
    const stream = chunkedBody(cutAt('data: {"type":"delta","text":"a"}\n\ndata: {"type":"done"}\n\n', []));
    const f = replyWith(stream);
    const events = streamChatReply("Hello", undefined, undefined, f.client);
    await events.next();
    const stop = new Error("view left");
    await expect(events.throw(stop)).rejects.toBe(stop);
    expect(stream.body.locked).toBe(false);
  });

  it("fails with the abort error and releases the body when the signal aborts mid-stream", async () => {
    const controller = new AbortController();
    const stream = chunkedBody(cutAt('data: {"type":"delta","text":"a"}\n\ndata: {"type":"de', [10]), controller.signal);
    const f = replyWith(stream);
    const events = streamChatReply("Hello", controller.signal, undefined, f.client);
    expect((await events.next()).value).toEqual({ type: "delta", text: "a" });
    controller.abort();
    await expect(events.next()).rejects.toMatchObject({ name: "AbortError" });
    expect(stream.body.locked).toBe(false);
  });

  it("passes a broken connection on and releases the body", async () => {
    const broken = new TypeError("network error");
    let sent = false;
    const body = new ReadableStream<Uint8Array>({
      pull(controller) {
        if (sent) {
          controller.error(broken);
        } else {
          sent = true;
          controller.enqueue(new TextEncoder().encode('data: {"type":"delta","text":"a"}\n\n'));
        }
      },
    });
    const f = replyWith({ body, cancelled: () => false });
    const events = streamChatReply("Hello", undefined, undefined, f.client);
    await events.next();
    await expect(events.next()).rejects.toBe(broken);
    expect(body.locked).toBe(false);
  });
});

describe("streamChatReply request", () => {
  it.each([
    [undefined, { message: "  Hi  " }],
    [null, { message: "  Hi  " }],
    [IDS.conversation, { message: "  Hi  ", conversationId: IDS.conversation }],
  ])("with conversation id %j sends %j and the stream headers", async (conversationId, body) => {
    const f = replyWith(chunkedBody([]), true);
    await readAll(streamChatReply("  Hi  ", undefined, conversationId, f.client));
    const [request] = f.sent;
    expect(JSON.parse(request?.body ?? "")).toEqual(body);
    expect(request?.headers.get("Content-Type")).toBe("application/json");
    expect(request?.headers.get("Accept")).toBe("text/event-stream");
    expect(request?.headers.get("X-Kova-Desktop")).toBe("1");
    expect(request?.headers.get("Authorization")).toBe("Bearer t-1");
    expect(request?.init.credentials).toBe("include");
  });

  it.each([
    { status: 200, body: null, message: "POST /api/chat 200", text: "" },
    { status: 502, body: "upstream down", message: "POST /api/chat 502", text: "upstream down" },
  ])("fails with ApiError for status $status with body $body", async ({ status, body, message, text }) => {
    const f = replyWith({ status, body });
    const failure = await streamChatReply("Hi", undefined, undefined, f.client).next().catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message, status, body: text });
  });
});

describe("conversation operations", () => {
  it("lists, creates, reads, deletes and clears through the service", async () => {
    const messagesPath = `/api/chat/conversations/${IDS.conversation}/messages`;
    const { client, sent } = fakeService({
      expect: [
        { method: "GET", path: "/api/chat/conversations", reply: { json: { conversations: [conversation()] } } },
        { method: "POST", path: "/api/chat/conversations", reply: { status: 201, json: { conversation: conversation() } } },
        { method: "GET", path: messagesPath, reply: { json: { messages: [chatMessage()] } } },
        { method: "DELETE", path: `/api/chat/conversations/${IDS.conversation}`, reply: { json: { ok: true } } },
        { method: "DELETE", path: "/api/chat/history?conversationId=a%20b", reply: { json: null } },
        { method: "DELETE", path: "/api/chat/history", reply: { json: {} } },
      ],
    });
    expect((await listConversations(undefined, client)).conversations).toEqual([conversation()]);
    expect((await createConversation(undefined, client)).conversation.id).toBe(IDS.conversation);
    expect(sent[1]?.body).toBe("{}");
    expect(sent[1]?.headers.get("Content-Type")).toBe("application/json");
    const read = await getConversationMessages(IDS.conversation, undefined, client);
    expect(read.conversation).toBeUndefined();
    expect(read.messages).toHaveLength(1);
    await expect(deleteConversation(IDS.conversation, undefined, client)).resolves.toBeUndefined();
    await clearChatHistory("a b", undefined, client);
    await clearChatHistory(undefined, undefined, client);
  });
});

describe("chat records", () => {
  const metric = { label: "HRV", value: "48 ms" };
  it.each<[string, unknown, unknown]>([
    ["a metric without tone is neutral", { ...toolDisplay(), metrics: [metric] }, { metrics: [{ ...metric, tone: "neutral" }] }],
    ["an absent trend reads as null", { ...toolDisplay(), trend: undefined }, { trend: null }],
    [
      "a trend point without isTarget is not the target",
      { ...toolDisplay(), trend: { label: "x", unit: "ms", points: [{ label: "a", value: 1 }, { label: "b", value: 2 }] } },
      { trend: { points: [{ isTarget: false, tone: "neutral" }, { isTarget: false, tone: "neutral" }] } },
    ],
  ])("%s", (_case, record, expected) => {
    expect(ToolDisplay.parse(record)).toMatchObject(expected as object);
  });

  const points = (n: number) => Array.from({ length: n }, (_, i) => ({ label: `d${i}`, value: i }));
  it.each<[string, unknown]>([
    ["1 trend point", { ...toolDisplay(), trend: { label: "x", unit: null, points: points(1) } }],
    ["15 trend points", { ...toolDisplay(), trend: { label: "x", unit: null, points: points(15) } }],
    ["another kind", { ...toolDisplay(), kind: "strava_week" }],
    ["another source", { ...toolDisplay(), source: "Strava" }],
    ["a missing warning", { ...toolDisplay(), warning: undefined }],
  ])("refuses a display with %s", (_case, record) => {
    expect(ToolDisplay.safeParse(record).success).toBe(false);
  });

  it("fills absent tool displays with an empty list and drops unknown keys", () => {
    const parsed = ChatMessage.parse({ ...chatMessage(), toolDisplays: undefined, mood: "sunny" });
    expect(parsed.toolDisplays).toEqual([]);
    expect(parsed).not.toHaveProperty("mood");
  });

  it.each(["provider", "model", "langfuseTraceId"])("refuses a message without the %s key", (key) => {
    const record: Record<string, unknown> = chatMessage();
    delete record[key];
    expect(ChatMessage.safeParse(record).success).toBe(false);
  });

  it("refuses a stored message of the view's error role", () => {
    expect(ChatMessage.safeParse({ ...chatMessage(), role: "error" }).success).toBe(false);
  });
});
