import type { ChatStreamEvent } from "../../service/chat";

// Replies a test hands out piece by piece: promises it settles when it wants, and reply streams it feeds
// event by event, which end the way a cancelled fetch ends when their signal aborts.

export interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (failure: unknown) => void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (failure: unknown) => void;
  const promise = new Promise<T>((settle, fail) => {
    resolve = settle;
    reject = fail;
  });
  return { promise, resolve, reject };
}

type Step = { event: ChatStreamEvent } | { end: true } | { failure: unknown };

export class ScriptedReply {
  readonly #steps: Step[] = [];
  #wake: (() => void) | null = null;
  /** The signal the view passed, once it started reading. */
  signal: AbortSignal | undefined;

  push(...events: ChatStreamEvent[]): void {
    this.#steps.push(...events.map((event) => ({ event })));
    this.#wake?.();
  }

  end(): void {
    this.#steps.push({ end: true });
    this.#wake?.();
  }

  fail(failure: unknown): void {
    this.#steps.push({ failure });
    this.#wake?.();
  }

  async *read(signal: AbortSignal | undefined): AsyncGenerator<ChatStreamEvent, void, undefined> {
    this.signal = signal;
    for (;;) {
      while (this.#steps.length === 0) {
        await new Promise<void>((wake) => {
          this.#wake = wake;
          signal?.addEventListener("abort", () => wake(), { once: true });
        });
        this.#wake = null;
        signal?.throwIfAborted();
      }
      signal?.throwIfAborted();
      const step = this.#steps.shift()!;
      if ("end" in step) return;
      if ("failure" in step) throw step.failure;
      yield step.event;
    }
  }
}
