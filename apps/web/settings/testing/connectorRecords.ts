import type { StravaStatus, WeatherContext, WeatherStatus } from "../../service/connectors";

// Small valid connector records for the settings views' tests; each test changes only what it is about.

export function weatherStatus(overrides: Partial<WeatherStatus> = {}): WeatherStatus {
  return {
    configured: true,
    connected: true,
    location: {
      latitude: 52.37,
      longitude: 4.9,
      accuracyM: 20,
      altitudeM: null,
      headingDeg: null,
      speedMps: null,
      label: "Live location",
      timezone: "Europe/Amsterdam",
      source: "browser_geolocation",
      capturedAt: "2025-03-04T08:15:00Z",
      savedAt: "2025-03-04T08:15:00Z",
    },
    lastSyncedAt: null,
    ...overrides,
  };
}

export function weatherContext(): WeatherContext {
  return {
    locationLabel: "Live location",
    timezone: "Europe/Amsterdam",
    date: "2025-03-04",
    current: {
      condition: "Partly cloudy",
      temperatureC: 16.2,
      feelsLikeC: 17.6,
      humidityPct: 60,
      isDay: true,
      windKmh: 12,
      gustKmh: 20,
      precipitationMm: 0,
      cloudCoverPct: 40,
    },
    daylight: {
      sunrise: "07:21",
      sunset: "18:30",
      daylightHours: 11.1,
      sunshineHours: 4,
      morningLightWindow: { start: "07:30", end: "08:30", quality: "good", reason: "Clear sky" },
    },
    outdoorWindow: { start: null, end: null, quality: "ok", reason: "Showers later" },
    trainingModifiers: { heatRisk: "low", rainRisk: "medium", windRisk: "low", uvRisk: "high", summary: "" },
    sleepEnvironment: { hotNightRisk: "low", note: "" },
    fetchedAt: "2025-03-04T08:15:00Z",
  };
}

export function stravaStatus(overrides: Partial<StravaStatus> = {}): StravaStatus {
  return {
    configured: true,
    connected: false,
    athlete_id: null,
    athlete_name: null,
    scopes: [],
    savedAt: null,
    expiresAt: null,
    ...overrides,
  };
}
