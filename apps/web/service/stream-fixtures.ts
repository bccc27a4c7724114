// Reply streams for tests and the benchmark: a body delivered in given chunks that reports how it was
// left behind.

export interface ChunkedBody {
  body: ReadableStream<Uint8Array>;
  /** Set when the reader cancelled the rest of the body. */
  cancelled: () => boolean;
}

export function chunkedBody(chunks: Uint8Array[], signal?: AbortSignal): ChunkedBody {
  let next = 0;
  let cancelled = false;
  const source: UnderlyingDefaultSource<Uint8Array> = {
    start(controller) {
      signal?.addEventListener("abort", () => controller.error(signal.reason));
    },
    pull(controller) {
      const chunk = chunks[next++];
      if (chunk === undefined) {
        controller.close();
      } else {
        controller.enqueue(chunk);
      }
    },
    cancel() {
      cancelled = true;
    },
  };
  // Nothing is fetched ahead, so the body is still open when a reader leaves it early.
  const body = new ReadableStream(source, { highWaterMark: 0 });
  return { body, cancelled: () => cancelled };
}

/** The bytes of `text` cut at the given byte offsets. */
export function cutAt(text: string, offsets: number[]): Uint8Array[] {
  const bytes = new TextEncoder().encode(text);
  const ends = [...offsets, bytes.length];
  return ends.map((end, index) => bytes.slice(index === 0 ? 0 : ends[index - 1], end));
}
