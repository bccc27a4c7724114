import { z } from "zod";
import { endpoint, endpointWithBody, jsonBody, serviceClient, type ServiceClient } from "./client";
import { count, dateTime, email, ianaTimeZone, nonNegative, text } from "./values";

// The user's links to outside data sources held by the service: Garmin, Strava, Google Calendar,
// the saved weather location and the WhatsApp number. The Garmin status doubles as the start-up probe.

export const GarminStatus = z.object({
  connected: z.boolean(),
  email: email.nullable(),
  savedAt: dateTime.nullable(),
});
export type GarminStatus = z.infer<typeof GarminStatus>;

export const GarminCredentials = z.object({ email, password: text(1, 256) });
export type GarminCredentials = z.infer<typeof GarminCredentials>;

export const GarminConnectReply = z.object({
  status: GarminStatus,
  error: z.string().nullable(),
});
export type GarminConnectReply = z.infer<typeof GarminConnectReply>;

export const StravaStatus = z.object({
  configured: z.boolean(),
  connected: z.boolean(),
  athlete_id: z.number().int().nullable(),
  athlete_name: z.string().nullable(),
  scopes: z.array(z.string()),
  savedAt: dateTime.nullable(),
  expiresAt: dateTime.nullable(),
  error: z.string().nullable().optional(),
});
export type StravaStatus = z.infer<typeof StravaStatus>;

const latitude = z.number().min(-90).max(90);
const longitude = z.number().min(-180).max(180);
const optionalMeasure = z.number().nullable().optional();

export const WeatherLocation = z.object({
  latitude,
  longitude,
  accuracyM: nonNegative.nullable(),
  altitudeM: optionalMeasure,
  headingDeg: optionalMeasure,
  speedMps: optionalMeasure,
  label: text(1, 120),
  timezone: ianaTimeZone,
  source: z.literal("browser_geolocation"),
  capturedAt: dateTime,
  savedAt: dateTime,
});
export type WeatherLocation = z.infer<typeof WeatherLocation>;

export const WeatherLocationInput = WeatherLocation.omit({ savedAt: true }).extend({
  accuracyM: nonNegative.nullable().optional(),
  label: text(1, 120).optional(),
  source: z.literal("browser_geolocation").default("browser_geolocation"),
});
export type WeatherLocationInput = z.input<typeof WeatherLocationInput>;

export const WeatherStatus = z.object({
  configured: z.boolean(),
  connected: z.boolean(),
  location: WeatherLocation.nullable(),
  lastSyncedAt: dateTime.nullable(),
  error: z.string().nullable().optional(),
});
export type WeatherStatus = z.infer<typeof WeatherStatus>;

export const RiskLevel = z.enum(["low", "medium", "high"]);
export type RiskLevel = z.infer<typeof RiskLevel>;

export const TimeWindow = z.object({
  start: z.string().nullable(),
  end: z.string().nullable(),
  quality: z.enum(["good", "ok", "poor"]),
  reason: z.string(),
});
export type TimeWindow = z.infer<typeof TimeWindow>;

const reading = z.number().nullable();

export const WeatherContext = z.object({
  locationLabel: z.string(),
  timezone: z.string(),
  date: z.string(),
  current: z.object({
    condition: z.string(),
    temperatureC: reading,
    feelsLikeC: reading,
    humidityPct: reading,
    isDay: z.boolean(),
    windKmh: reading,
    gustKmh: reading,
    precipitationMm: reading,
    cloudCoverPct: reading,
  }),
  daylight: z.object({
    sunrise: z.string().nullable(),
    sunset: z.string().nullable(),
    daylightHours: reading,
    sunshineHours: reading,
    morningLightWindow: TimeWindow.nullable(),
  }),
  outdoorWindow: TimeWindow.nullable(),
  trainingModifiers: z.object({
    heatRisk: RiskLevel,
    rainRisk: RiskLevel,
    windRisk: RiskLevel,
    uvRisk: RiskLevel,
    summary: z.string(),
  }),
  sleepEnvironment: z.object({ hotNightRisk: RiskLevel, note: z.string() }),
  fetchedAt: dateTime,
});
export type WeatherContext = z.infer<typeof WeatherContext>;

export const WeatherPreview = z.object({
  status: WeatherStatus,
  context: WeatherContext.nullable(),
});
export type WeatherPreview = z.infer<typeof WeatherPreview>;

export const WhatsAppLink = z.object({
  status: z.enum(["unlinked", "pending", "verified"]),
  phone: z.string().nullable(),
  expiresAt: dateTime.nullable(),
  attemptsRemaining: count.nullable(),
});
export type WhatsAppLink = z.infer<typeof WhatsAppLink>;

export const WhatsAppLinkStart = z.object({
  phone: z
    .string()
    .trim()
    .regex(/^\+[1-9]\d{6,14}$/, "Phone must be in E.164 format, e.g. +15551234567."),
});
export type WhatsAppLinkStart = z.input<typeof WhatsAppLinkStart>;

export const WhatsAppLinkVerify = z.object({
  code: z.string().trim().regex(/^\d{6}$/, "Code must be 6 digits."),
});
export type WhatsAppLinkVerify = z.input<typeof WhatsAppLinkVerify>;

const GARMIN_CONNECT_PATH = "/api/garmin/connect";
// A refused Garmin login is an answer too: it comes back as 400 with the reply record.
const GARMIN_ANSWER_STATUSES = new Set([200, 400]);

export const getGarminStatus = endpoint("GET", "/api/garmin/status", GarminStatus);

export async function connectGarmin(
  credentials: GarminCredentials,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<GarminConnectReply> {
  const response = await client.send(GARMIN_CONNECT_PATH, jsonBody("POST", credentials, signal));
  if (!GARMIN_ANSWER_STATUSES.has(response.status)) {
    throw await client.rejectReply(response, "POST", GARMIN_CONNECT_PATH);
  }
  return GarminConnectReply.parse(JSON.parse(await response.text()));
}

export const getStravaStatus = endpoint("GET", "/api/strava/status", StravaStatus);
export const disconnectStrava = endpoint("POST", "/api/strava/disconnect", StravaStatus);

/** Where the browser starts the service's Strava connection flow; no request is made. */
export function stravaConnectAddress(client: ServiceClient = serviceClient): string {
  return client.address("/api/strava/connect");
}

/** Where the browser starts the service's Google Calendar connection flow; no request is made. */
export function calendarConnectAddress(client: ServiceClient = serviceClient): string {
  return client.address("/api/calendar/connect");
}

export const getWeatherStatus = endpoint("GET", "/api/weather/status", WeatherStatus);
export const getWeatherPreview = endpoint("GET", "/api/weather/preview", WeatherPreview);
export const saveWeatherLocation = endpointWithBody<WeatherLocationInput, typeof WeatherPreview>(
  "POST",
  "/api/weather/location",
  WeatherPreview,
);
export const deleteWeatherLocation = endpoint("DELETE", "/api/weather/location", WeatherStatus);

export const getWhatsAppLink = endpoint("GET", "/api/whatsapp/link", WhatsAppLink);
export const startWhatsAppLink = endpointWithBody<WhatsAppLinkStart, typeof WhatsAppLink>(
  "POST",
  "/api/whatsapp/link/start",
  WhatsAppLink,
);
export const verifyWhatsAppLink = endpointWithBody<WhatsAppLinkVerify, typeof WhatsAppLink>(
  "POST",
  "/api/whatsapp/link/verify",
  WhatsAppLink,
);
export const unlinkWhatsApp = endpoint("DELETE", "/api/whatsapp/link", WhatsAppLink);
