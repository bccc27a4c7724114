import { ApiError } from "../service/client";

/** The `error` text of the service's JSON reply to a failed call, or null when it sent none. */
export function serviceMessage(failure: unknown): string | null {
  if (!(failure instanceof ApiError)) return null;
  try {
    const body: unknown = JSON.parse(failure.body);
    if (typeof body === "object" && body !== null && "error" in body) {
      const { error } = body;
      return typeof error === "string" && error.trim() !== "" ? error : null;
    }
  } catch {
    // Not JSON: a proxy's page or an empty body says nothing the user can act on.
  }
  return null;
}

/** A refusal that asking again will not change (the answer itself was refused), told in the service's words. */
export function refusalMessage(failure: unknown): string | null {
  return failure instanceof ApiError && failure.status >= 400 && failure.status < 500 && failure.status !== 401
    ? serviceMessage(failure)
    : null;
}
