// The weather card's words for a position that could not be had or saved.

export const NO_POSITION_SERVICE = "Browser geolocation is not available here.";

const POSITION_ERROR_TEXTS: Record<number, string> = {
  1: "Location permission was denied.",
  2: "Location is unavailable on this device.",
  3: "Location took too long to resolve.",
};

function isPositionError(failure: unknown): failure is GeolocationPositionError {
  return (
    typeof failure === "object" &&
    failure !== null &&
    "code" in failure &&
    typeof failure.code === "number" &&
    "PERMISSION_DENIED" in failure
  );
}

export function locationErrorText(failure: unknown): string {
  if (isPositionError(failure)) return POSITION_ERROR_TEXTS[failure.code] ?? failure.message;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}
