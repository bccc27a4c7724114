import type { z } from "zod";
import {
  deleteSessionToken,
  isDesktopHost,
  readSessionToken,
  writeSessionToken,
} from "../desktop/bridge";
import type { User } from "./user";

// The one road from the views to the coaching service: base address, cookies, the desktop marker and
// bearer token, ApiError for every failed status, and the sign-out that a 401 means.

export const AUTH_CHANGED_EVENT = "Kova:auth-changed";

export interface AuthChangedDetail {
  user: User | null;
}

/** The failure of a reply whose status lies outside 200..299. */
export class ApiError extends Error {
  override readonly name = "ApiError";
  readonly status: number;
  readonly body: string;

  constructor(method: string, path: string, status: number, body: string) {
    super(`${method} ${path} ${status}`);
    this.status = status;
    this.body = body;
  }
}

/** Where the desktop host keeps the one session token. */
export interface SessionTokenStore {
  read(): Promise<string | null>;
  write(token: string): Promise<void>;
  delete(): Promise<void>;
}

export interface ServiceClientSettings {
  /** The service's origin; every endpoint path is resolved against it. */
  baseUrl: string;
  isDesktopHost: () => boolean;
  tokenStore: SessionTokenStore;
  /** The transport; the page's own fetch when not given. */
  fetch?: typeof fetch;
  /** Where the auth-changed event is raised; the page's window when not given. */
  events?: EventTarget;
}

/** What the session-keeping needs of a reply: its user and the token it may carry. */
export interface SessionReply {
  user: unknown;
  sessionToken?: string | undefined;
}

export class ServiceClient {
  readonly #settings: ServiceClientSettings;

  constructor(settings: ServiceClientSettings) {
    this.#settings = settings;
  }

  /** The full address of an endpoint path (which may carry a query). */
  address(path: string): string {
    return new URL(path, this.#settings.baseUrl).toString();
  }

  /** The caller's options with the desktop marker and the bearer token added inside the host. */
  async buildRequestOptions(options: RequestInit = {}): Promise<RequestInit> {
    if (!this.#settings.isDesktopHost()) {
      return options;
    }
    const headers = new Headers(options.headers);
    headers.set("X-Kova-Desktop", "1");
    if (!headers.has("Authorization")) {
      const token = await this.readSessionToken();
      if (token !== null) {
        headers.set("Authorization", `Bearer ${token}`);
      }
    }
    return { ...options, headers };
  }

  /** Sends one request with the session headers and the service's cookies; no time-out, no retry. */
  async send(path: string, options: RequestInit = {}): Promise<Response> {
    const transport = this.#settings.fetch ?? fetch;
    return transport(this.address(path), {
      credentials: "include",
      ...(await this.buildRequestOptions(options)),
    });
  }

  /** Reads the reply body as JSON, or fails with ApiError (after the 401 rule) for a failed status. */
  async readJson(response: Response, method: string, path: string): Promise<unknown> {
    if (!response.ok) {
      throw await this.rejectReply(response, method, path);
    }
    return JSON.parse(await response.text());
  }

  /** The ApiError for a failed reply, its whole body read and the 401 rule applied first. */
  async rejectReply(response: Response, method: string, path: string): Promise<ApiError> {
    const body = await response.text();
    await this.noteFailedStatus(response.status);
    return new ApiError(method, path, response.status, body);
  }

  async requestJson(path: string, options: RequestInit = {}): Promise<unknown> {
    const response = await this.send(path, options);
    return this.readJson(response, options.method ?? "GET", path);
  }

  /** `requestJson` with the reply validated against its record. */
  async request<Schema extends z.ZodType>(
    schema: Schema,
    path: string,
    options: RequestInit = {},
  ): Promise<z.output<Schema>> {
    return schema.parse(await this.requestJson(path, options));
  }

  /** A 401 from any endpoint ends the local session and signs the whole UI out. */
  async noteFailedStatus(status: number): Promise<void> {
    if (status !== 401) {
      return;
    }
    await this.clearSessionToken();
    this.announceAuthChanged(null);
  }

  async readSessionToken(): Promise<string | null> {
    if (!this.#settings.isDesktopHost()) {
      return null;
    }
    try {
      const token = await this.#settings.tokenStore.read();
      return token === "" ? null : token;
    } catch {
      return null;
    }
  }

  async storeSession(reply: SessionReply): Promise<void> {
    if (!this.#settings.isDesktopHost()) {
      return;
    }
    if (reply.sessionToken) {
      await this.#settings.tokenStore.write(reply.sessionToken).catch(() => undefined);
    } else if (reply.user === null) {
      await this.clearSessionToken();
    }
  }

  async clearSessionToken(): Promise<void> {
    if (this.#settings.isDesktopHost()) {
      await this.#settings.tokenStore.delete().catch(() => undefined);
    }
  }

  announceAuthChanged(user: User | null): void {
    const detail: AuthChangedDetail = { user };
    (this.#settings.events ?? window).dispatchEvent(new CustomEvent(AUTH_CHANGED_EVENT, { detail }));
  }
}

/** An identifier as one path segment: a UUID stays as it is, anything else cannot reach another path. */
export function segment(id: string): string {
  return encodeURIComponent(id);
}

/** Options of a request whose body is the JSON of `value`. */
export function jsonBody(method: string, value: unknown, signal?: AbortSignal): RequestInit {
  return {
    method,
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(value),
    signal,
  };
}

/** The client every view uses: the build's service address and the desktop bridge's token store. */
export const serviceClient = new ServiceClient({
  baseUrl: __KOVA_SERVICE_URL__,
  isDesktopHost,
  tokenStore: { read: readSessionToken, write: writeSessionToken, delete: deleteSessionToken },
});

/** Tells every view that the signed-in user changed (null: nobody is signed in). */
export function announceAuthChanged(user: User | null): void {
  serviceClient.announceAuthChanged(user);
}

/** Listens to the auth-changed event; returns the function that stops listening. */
export function onAuthChanged(
  listener: (user: User | null) => void,
  events: EventTarget = window,
): () => void {
  const handle = (event: Event) => listener((event as CustomEvent<AuthChangedDetail>).detail.user);
  events.addEventListener(AUTH_CHANGED_EVENT, handle);
  return () => events.removeEventListener(AUTH_CHANGED_EVENT, handle);
}

/** An operation without a body that sends `method` to `path` and returns the validated reply. */
export function endpoint<Reply extends z.ZodType>(method: string, path: string, reply: Reply) {
  return (signal?: AbortSignal, client: ServiceClient = serviceClient): Promise<z.output<Reply>> =>
    client.request(reply, path, { method, signal });
}

/** An operation that sends its body as JSON to `path` and returns the validated reply. */
export function endpointWithBody<Body, Reply extends z.ZodType>(
  method: string,
  path: string,
  reply: Reply,
) {
  return (
    body: Body,
    signal?: AbortSignal,
    client: ServiceClient = serviceClient,
  ): Promise<z.output<Reply>> => client.request(reply, path, jsonBody(method, body, signal));
}
