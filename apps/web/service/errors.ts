import { ApiError } from "./client";

// The text a view shows for a failure.

const BODY_EXCERPT_LENGTH = 200;

/** An ApiError's message with the start of its body, another error's message, or the value as text. */
export function describeError(failure: unknown): string {
  if (failure instanceof ApiError) {
    // Cut by code points so that no character is split in half.
    const excerpt = Array.from(failure.body).slice(0, BODY_EXCERPT_LENGTH).join("");
    return `${failure.message} — ${excerpt}`;
  }
  if (failure instanceof Error) {
    return failure.message;
  }
  return String(failure);
}
