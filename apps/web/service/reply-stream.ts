// Framing of the coach's reply stream: blocks end at a blank line of line feeds ("\n\n"); only lines
// that begin with "data:" carry content. Carriage returns separate nothing, and text after the last
// blank line is dropped. Blocks are cut only when the consumer asks for the next payload.

const BLOCK_END = "\n\n";
const DATA_FIELD = "data:";
const LEADING_WHITESPACE = /^\s+/;

/** The joined `data:` payloads of one block, "" when it carries none. */
export function blockPayload(block: string): string {
  const payloads: string[] = [];
  for (const line of block.split("\n")) {
    if (line.startsWith(DATA_FIELD)) {
      payloads.push(line.slice(DATA_FIELD.length).replace(LEADING_WHITESPACE, ""));
    }
  }
  return payloads.join("\n");
}

/**
 * The non-empty payloads of a body, one per pull. The reader is released however the reading ends;
 * a reading that stops before the body's end cancels the rest of the body.
 */
export async function* readReplyPayloads(
  body: ReadableStream<Uint8Array>,
): AsyncGenerator<string, void, undefined> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let buffer = "";
  let finished = false;
  try {
    for (;;) {
      const chunk = await reader.read();
      if (chunk.done) {
        finished = true;
        return;
      }
      // Text already searched holds no block end, save for a line feed at its very end.
      const searchFrom = Math.max(0, buffer.length - 1);
      buffer += decoder.decode(chunk.value, { stream: true });
      let start = 0;
      let end = buffer.indexOf(BLOCK_END, searchFrom);
      while (end !== -1) {
        const payload = blockPayload(buffer.slice(start, end));
        start = end + BLOCK_END.length;
        if (payload !== "") {
          // Keep only the unread rest while the consumer holds this payload.
          buffer = buffer.slice(start);
          start = 0;
          yield payload;
        }
        end = buffer.indexOf(BLOCK_END, start);
      }
      buffer = buffer.slice(start);
    }
  } finally {
    if (!finished) {
      await reader.cancel().catch(() => undefined);
    }
    reader.releaseLock();
  }
}
