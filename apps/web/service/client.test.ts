import { afterEach, describe, expect, it } from "vitest";
import { getSession } from "./account";
import { clearChatHistory, deleteConversation, listConversations, streamChatReply } from "./chat";
import { announceAuthChanged, ApiError, onAuthChanged } from "./client";
import { connectGarmin } from "./connectors";
import { getDashboardSnapshot } from "./dashboard";
import { expectAllRequestsServed, fakeService, FAKE_BASE_URL } from "./fake-service";
import { IDS, user } from "./fixtures";
import { listGoals } from "./goals";

type Fake = ReturnType<typeof fakeService>;
const serve = fakeService;

afterEach(expectAllRequestsServed);

const emptyList = { method: "GET", path: "/api/chat/conversations", reply: { json: { conversations: [] } } };

describe("session headers", () => {
  it.each<{
    where: string;
    desktop: boolean;
    token: string | null;
    caller: Record<string, string>;
    marker: string | null;
    auth: string | null;
  }>([
    { where: "outside the host", desktop: false, token: "t-1", caller: {}, marker: null, auth: null },
    { where: "inside, no token", desktop: true, token: null, caller: {}, marker: "1", auth: null },
    { where: "inside, token", desktop: true, token: "t-1", caller: {}, marker: "1", auth: "Bearer t-1" },
    {
      where: "inside, caller's Authorization",
      desktop: true,
      token: "t-1",
      caller: { authorization: "Bearer own" },
      marker: "1",
      auth: "Bearer own",
    },
    {
      where: "inside, caller's marker",
      desktop: true,
      token: null,
      caller: { "X-Kova-Desktop": "0" },
      marker: "1",
      auth: null,
    },
  ])("$where", async ({ desktop, token, caller, marker, auth }) => {
    const { client, sent, store } = serve({ desktop, token, expect: [emptyList] });
    await client.requestJson("/api/chat/conversations", { headers: caller });
    const [request] = sent;
    expect(request?.headers.get("X-Kova-Desktop")).toBe(marker);
    expect(request?.headers.get("Authorization")).toBe(auth);
    expect(request?.init.credentials).toBe("include");
    if (!desktop) {
      expect(store.touched).toBe(0);
    }
  });

  it("resolves paths against the base address and lets the caller's options win", async () => {
    const { client, sent } = serve({ expect: [emptyList] });
    await client.requestJson("/api/chat/conversations", { credentials: "omit" });
    expect(sent[0]?.init.credentials).toBe("omit");
    expect(client.address("/api/strava/connect")).toBe(`${FAKE_BASE_URL}/api/strava/connect`);
  });

  it("sends no token when the credential store fails", async () => {
    const { client, sent } = serve({ desktop: true, token: "t-1", failingStore: true, expect: [emptyList] });
    await listConversations(undefined, client);
    expect(sent[0]?.headers.get("Authorization")).toBeNull();
  });
});

describe("a 401 from any endpoint signs the UI out", () => {
  const unauthorized = { status: 401, body: '{"error":"Session expired."}' };
  it.each([
    { name: "listGoals", path: "/api/goals", method: "GET", call: (f: Fake) => listGoals(undefined, f.client) },
    { name: "getSession", path: "/api/auth/me", method: "GET", call: (f: Fake) => getSession(undefined, f.client) },
    {
      name: "getDashboardSnapshot",
      path: "/api/dashboard?date=2025-01-06",
      method: "GET",
      message: "GET /api/dashboard 401",
      call: (f: Fake) => getDashboardSnapshot("2025-01-06", undefined, f.client),
    },
    {
      name: "connectGarmin",
      path: "/api/garmin/connect",
      method: "POST",
      call: (f: Fake) => connectGarmin({ email: "a@b.co", password: "pw" }, undefined, f.client),
    },
    {
      name: "streamChatReply",
      path: "/api/chat",
      method: "POST",
      call: (f: Fake) => streamChatReply("hi", undefined, null, f.client).next(),
    },
  ])("$name", async ({ path, method, call, ...rest }) => {
    const f = serve({ desktop: true, token: "t-1", expect: [{ method, path, reply: unauthorized }] });
    const failure = await call(f).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({
      message: "message" in rest ? rest.message : `${method} ${path} 401`,
      status: 401,
      body: unauthorized.body,
    });
    expect(f.store.token).toBeNull();
    expect(f.authEvents).toEqual([null]);
  });

  it("announces the sign-out outside the host without touching the store", async () => {
    const f = serve({ expect: [{ method: "GET", path: "/api/goals", reply: { status: 401 } }] });
    await expect(listGoals(undefined, f.client)).rejects.toThrow("GET /api/goals 401");
    expect(f.authEvents).toEqual([null]);
    expect(f.store.touched).toBe(0);
  });
});

describe("ApiError", () => {
  it.each([
    {
      case: "DELETE answered 404 names the method, path and status and keeps the token",
      request: { method: "DELETE", path: `/api/chat/conversations/${IDS.conversation}`, reply: { status: 404, body: "gone" } },
      call: (f: Fake) => deleteConversation(IDS.conversation, undefined, f.client),
      message: `DELETE /api/chat/conversations/${IDS.conversation} 404`,
    },
    {
      case: "the query of a history clear is part of the path",
      request: { method: "DELETE", path: `/api/chat/history?conversationId=${IDS.conversation}`, reply: { status: 500, body: "" } },
      call: (f: Fake) => clearChatHistory(IDS.conversation, undefined, f.client),
      message: `DELETE /api/chat/history?conversationId=${IDS.conversation} 500`,
    },
    {
      case: "a request without a method reads GET",
      request: { method: "GET", path: "/api/chat/conversations", reply: { status: 503, body: "busy" } },
      call: (f: Fake) => f.client.requestJson("/api/chat/conversations"),
      message: "GET /api/chat/conversations 503",
    },
  ])("$case", async ({ request, call, message }) => {
    const f = serve({ desktop: true, token: "t-1", expect: [request] });
    const failure = await call(f).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).toMatchObject({ name: "ApiError", message, status: request.reply.status, body: request.reply.body });
    expect(f.store.token).toBe("t-1");
    expect(f.authEvents).toEqual([]);
  });

  it("leaves transport failures unchanged and runs no 401 rule", async () => {
    const offline = new TypeError("Failed to fetch");
    const f = serve({ desktop: true, token: "t-1", expect: [{ method: "GET", path: "/api/goals", reply: offline }] });
    await expect(f.client.requestJson("/api/goals")).rejects.toBe(offline);
    expect(f.store.token).toBe("t-1");
    expect(f.authEvents).toEqual([]);
  });
});

describe("empty success bodies", () => {
  it.each([
    { status: 200, body: "" },
    { status: 200, body: null },
    { status: 201, body: "not json" },
  ])("fail with the JSON parser's error, not ApiError: %j", async (reply) => {
    const f = serve({ expect: [{ method: "DELETE", path: `/api/chat/conversations/${IDS.conversation}`, reply }] });
    const failure = await deleteConversation(IDS.conversation, undefined, f.client).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(SyntaxError);
  });
});

describe("storeSession", () => {
  it.each([
    { case: "a new token replaces the stored one", reply: { user: user(), sessionToken: "t-2" }, after: "t-2" },
    { case: "a user without a token keeps it", reply: { user: user() }, after: "t-1" },
    { case: "an empty token counts as none", reply: { user: user(), sessionToken: "" }, after: "t-1" },
    { case: "nobody signed in deletes it", reply: { user: null }, after: null },
  ])("inside the host: $case", async ({ reply, after }) => {
    const f = serve({ desktop: true, token: "t-1" });
    await f.client.storeSession(reply);
    expect(f.store.token).toBe(after);
  });

  it("does nothing outside the host", async () => {
    const f = serve({ token: "t-1" });
    await f.client.storeSession({ user: null });
    await f.client.storeSession({ user: user(), sessionToken: "t-2" });
    expect(f.store).toEqual({ token: "t-1", touched: 0 });
  });

  it("swallows a failing credential store", async () => {
    const f = serve({ desktop: true, token: "t-1", failingStore: true });
    await f.client.storeSession({ user: user(), sessionToken: "t-2" });
    await f.client.storeSession({ user: null });
    await f.client.clearSessionToken();
    expect(await f.client.readSessionToken()).toBeNull();
  });
});

describe("auth-changed event", () => {
  it("travels on the window to every listener until it stops listening", () => {
    const seen: unknown[] = [];
    const stop = onAuthChanged((next) => seen.push(next));
    announceAuthChanged(null);
    stop();
    announceAuthChanged(null);
    expect(seen).toEqual([null]);
  });
});
