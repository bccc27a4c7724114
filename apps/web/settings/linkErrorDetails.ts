import { ApiError } from "../service/client";

// What the WhatsApp card says about a failed link call: the service's own words when its body has them.

export type LinkErrorDetails = { message: string; attemptsRemaining: number | null };

const FALLBACK = "Something went wrong.";

// A body that is JSON but not an object has no fields: it reads as an empty one.
function jsonFields(text: string): Record<string, unknown> | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  return typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
}

export function linkErrorDetails(failure: unknown): LinkErrorDetails {
  if (failure instanceof ApiError) {
    const body = jsonFields(failure.body);
    if (!body) return { message: failure.message, attemptsRemaining: null };
    return {
      message: typeof body.error === "string" && body.error !== "" ? body.error : FALLBACK,
      attemptsRemaining: typeof body.attemptsRemaining === "number" ? body.attemptsRemaining : null,
    };
  }
  if (failure instanceof Error) return { message: failure.message, attemptsRemaining: null };
  return { message: FALLBACK, attemptsRemaining: null };
}

/** The message, and for a wrong code how many tries are left, e.g. "That code is not right. (1 attempt left)". */
export function linkErrorText(failure: unknown): string {
  const { message, attemptsRemaining } = linkErrorDetails(failure);
  if (attemptsRemaining === null) return message;
  return `${message} (${attemptsRemaining} ${attemptsRemaining === 1 ? "attempt" : "attempts"} left)`;
}
