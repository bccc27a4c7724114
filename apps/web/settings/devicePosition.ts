import type { WeatherLocationInput } from "../service/connectors";
import { NO_POSITION_SERVICE } from "./locationErrorText";

// One fresh-enough position from the device, and the saved location made from it.

const POSITION_OPTIONS: PositionOptions = {
  enableHighAccuracy: true,
  maximumAge: 300_000,
  timeout: 12_000,
};

export function readDevicePosition(): Promise<GeolocationPosition> {
  const service = typeof navigator === "undefined" ? undefined : navigator.geolocation;
  if (!service) return Promise.reject(new Error(NO_POSITION_SERVICE));
  return new Promise((resolve, reject) => service.getCurrentPosition(resolve, reject, POSITION_OPTIONS));
}

// A device without a reading gives null, and a still device may give NaN for its heading.
function reading(value: number | null): number | null {
  return value === null || Number.isNaN(value) ? null : value;
}

function deviceTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
}

export function liveLocation(position: GeolocationPosition): WeatherLocationInput {
  const { coords } = position;
  return {
    latitude: coords.latitude,
    longitude: coords.longitude,
    accuracyM: coords.accuracy,
    altitudeM: reading(coords.altitude),
    headingDeg: reading(coords.heading),
    speedMps: reading(coords.speed),
    timezone: deviceTimeZone(),
    label: "Live location",
    source: "browser_geolocation",
    capturedAt: new Date(position.timestamp).toISOString(),
  };
}
