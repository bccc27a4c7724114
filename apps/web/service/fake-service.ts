import { expect } from "vitest";
import { AUTH_CHANGED_EVENT, ServiceClient, type AuthChangedDetail } from "./client";
import type { User } from "./user";

// A client wired to a scripted service: every request must be the next one the test expects, the
// token store and the auth-changed event are recorded, and nothing touches the network or the page.

export const FAKE_BASE_URL = "https://coach.example.test";

export type FakeReply = { status?: number; body?: string | null } | { status?: number; json: unknown };

export interface ExpectedRequest {
  method: string;
  /** Path and query, as the service sees them. */
  path: string;
  /** An Error stands for a transport failure before any reply. */
  reply: FakeReply | Response | Error;
}

export interface SentRequest {
  method: string;
  path: string;
  headers: Headers;
  body: string | undefined;
  init: RequestInit;
}

export interface FakeServiceOptions {
  desktop?: boolean;
  token?: string | null;
  failingStore?: boolean;
  expect?: ExpectedRequest[];
}

export function replyFrom(reply: FakeReply | Response): Response {
  if (reply instanceof Response) {
    return reply;
  }
  const body = "json" in reply ? JSON.stringify(reply.json) : (reply.body ?? null);
  return new Response(body, { status: reply.status ?? 200 });
}

const startedServices: { finished: () => { pending: string[]; unexpected: string[] } }[] = [];

/** After each test: every fake service got exactly the requests it expected, in order. */
export function expectAllRequestsServed(): void {
  for (const service of startedServices.splice(0)) {
    expect(service.finished()).toEqual({ pending: [], unexpected: [] });
  }
}

export function fakeService({
  desktop = false,
  token = null,
  failingStore = false,
  expect = [],
}: FakeServiceOptions = {}) {
  const pending = [...expect];
  const sent: SentRequest[] = [];
  const unexpected: string[] = [];
  const store = { token, touched: 0 };
  const authEvents: (User | null)[] = [];
  const events = new EventTarget();
  events.addEventListener(AUTH_CHANGED_EVENT, (event) => {
    authEvents.push((event as CustomEvent<AuthChangedDetail>).detail.user);
  });

  const touch = () => {
    store.touched += 1;
    if (failingStore) {
      throw new Error("credential store unavailable");
    }
  };

  const transport = async (input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> => {
    const url = new URL(String(input));
    const method = init.method ?? "GET";
    const path = url.pathname + url.search;
    sent.push({
      method,
      path,
      headers: new Headers(init.headers),
      body: typeof init.body === "string" ? init.body : undefined,
      init,
    });
    const next = pending[0];
    if (url.origin !== FAKE_BASE_URL || !next || next.method !== method || next.path !== path) {
      unexpected.push(`${method} ${url.href}`);
      throw new Error(`unexpected request: ${method} ${url.href}`);
    }
    pending.shift();
    init.signal?.throwIfAborted();
    if (next.reply instanceof Error) {
      throw next.reply;
    }
    return replyFrom(next.reply);
  };

  const client = new ServiceClient({
    baseUrl: FAKE_BASE_URL,
    isDesktopHost: () => desktop,
    tokenStore: {
      read: async () => {
        touch();
        return store.token;
      },
      write: async (value) => {
        touch();
        store.token = value;
      },
      delete: async () => {
        touch();
        store.token = null;
      },
    },
    fetch: transport,
    events,
  });

  const service = {
    client,
    sent,
    store,
    authEvents,
    /** The expected requests not sent yet, and the requests nobody expected. */
    finished: () => ({ pending: pending.map((e) => `${e.method} ${e.path}`), unexpected }),
  };
  startedServices.push(service);
  return service;
}
