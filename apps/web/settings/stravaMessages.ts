// The Strava connection page reports back with a window message; only the service's own page counts.

const STRAVA_MESSAGE_TYPES = new Set(["strava:connected", "strava:failed"]);

export function isStravaOutcome(event: Pick<MessageEvent, "origin" | "data">, serviceOrigin: string): boolean {
  if (event.origin !== serviceOrigin) return false;
  const data: unknown = event.data;
  return (
    typeof data === "object" &&
    data !== null &&
    "type" in data &&
    typeof data.type === "string" &&
    STRAVA_MESSAGE_TYPES.has(data.type)
  );
}
