import { ApiError } from "../../service/client";

function errorFieldOf(value: unknown): string | null {
  if (typeof value === "object" && value !== null && "error" in value && typeof value.error === "string") {
    return value.error;
  }
  return null;
}

// The service explains refusals in a JSON body's `error` field; anything else falls back to what we have.
export function signInErrorText(failure: unknown): string {
  if (failure instanceof ApiError) {
    let parsed: unknown;
    try {
      parsed = JSON.parse(failure.body);
    } catch {
      return failure.body || failure.message;
    }
    return errorFieldOf(parsed) ?? failure.message;
  }
  if (failure instanceof Error) {
    return failure.message;
  }
  return String(failure);
}
