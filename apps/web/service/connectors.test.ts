import { afterEach, describe, expect, it } from "vitest";
import { ApiError } from "./client";
import {
  calendarConnectAddress,
  connectGarmin,
  deleteWeatherLocation,
  disconnectStrava,
  getGarminStatus,
  getStravaStatus,
  getWeatherPreview,
  getWeatherStatus,
  getWhatsAppLink,
  saveWeatherLocation,
  startWhatsAppLink,
  StravaStatus,
  stravaConnectAddress,
  unlinkWhatsApp,
  verifyWhatsAppLink,
  WeatherPreview,
  WeatherStatus,
  WhatsAppLink,
  WhatsAppLinkStart,
  WhatsAppLinkVerify,
} from "./connectors";
import { expectAllRequestsServed, fakeService, FAKE_BASE_URL } from "./fake-service";

afterEach(expectAllRequestsServed);

const garmin = { connected: false, email: null, savedAt: null };
const strava = {
  configured: true,
  connected: true,
  athlete_id: 7,
  athlete_name: "Ada",
  scopes: ["read"],
  savedAt: "2025-01-06T07:30Z",
  expiresAt: null,
};
const location = {
  latitude: 40.4,
  longitude: -3.7,
  accuracyM: 12,
  label: "Home",
  timezone: "Europe/Madrid",
  source: "browser_geolocation",
  capturedAt: "2025-01-06T07:30:00Z",
  savedAt: "2025-01-06T07:30:05Z",
};
const weather = { configured: true, connected: true, location, lastSyncedAt: null };
const link = { status: "pending", phone: "+15551234567", expiresAt: "2025-01-06T07:40:00Z", attemptsRemaining: 3 };

describe("connector records", () => {
  it.each<[string, { safeParse: (v: unknown) => { success: boolean } }, unknown, boolean]>([
    ["a Strava status without error", StravaStatus, strava, true],
    ["a Strava status without scopes", StravaStatus, { ...strava, scopes: undefined }, false],
    ["a weather preview without context", WeatherPreview, { status: weather, context: null }, true],
    ["a location in an unknown time zone", WeatherStatus, { ...weather, location: { ...location, timezone: "Moon/Base" } }, false],
    ["a latitude of 91", WeatherStatus, { ...weather, location: { ...location, latitude: 91 } }, false],
    ["a location without accuracy", WeatherStatus, { ...weather, location: { ...location, accuracyM: undefined } }, false],
    ["attemptsRemaining -1", WhatsAppLink, { ...link, attemptsRemaining: -1 }, false],
    ["attemptsRemaining null", WhatsAppLink, { ...link, attemptsRemaining: null }, true],
    ["a phone in E.164 form", WhatsAppLinkStart, { phone: " +15551234567 " }, true],
    ["a phone without +", WhatsAppLinkStart, { phone: "15551234567" }, false],
    ["a six-digit code", WhatsAppLinkVerify, { code: "123456" }, true],
    ["a five-digit code", WhatsAppLinkVerify, { code: "12345" }, false],
  ])("%s passes: %s", (_case, schema, record, passes) => {
    expect(schema.safeParse(record).success).toBe(passes);
  });
});

describe("connectGarmin", () => {
  const path = "/api/garmin/connect";
  const refused = { status: garmin, error: "Wrong password." };

  it.each([200, 400])("takes status %i as an answer", async (status) => {
    const fake = fakeService({ expect: [{ method: "POST", path, reply: { status, json: refused } }] });
    expect(await connectGarmin({ email: "ada@example.com", password: "pw" }, undefined, fake.client)).toEqual(refused);
    expect(JSON.parse(fake.sent[0]?.body ?? "")).toEqual({ email: "ada@example.com", password: "pw" });
    expect(fake.sent[0]?.headers.get("Content-Type")).toBe("application/json");
  });

  it("raises ApiError for any other status", async () => {
    const fake = fakeService({ expect: [{ method: "POST", path, reply: { status: 429, body: "slow down" } }] });
    const failure = await connectGarmin({ email: "a@b.co", password: "pw" }, undefined, fake.client).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message: "POST /api/garmin/connect 429", body: "slow down" });
    expect(fake.authEvents).toEqual([]);
  });

  it("fails when a 400 is no connect reply", async () => {
    const fake = fakeService({ expect: [{ method: "POST", path, reply: { status: 400, json: { error: "Bad body" } } }] });
    await expect(connectGarmin({ email: "a@b.co", password: "pw" }, undefined, fake.client)).rejects.not.toBeInstanceOf(ApiError);
  });
});

describe("connector operations", () => {
  it("reach their endpoints", async () => {
    const preview = { json: { status: weather, context: null } };
    const fake = fakeService({
      expect: [
        { method: "GET", path: "/api/garmin/status", reply: { json: garmin } },
        { method: "GET", path: "/api/strava/status", reply: { json: strava } },
        { method: "POST", path: "/api/strava/disconnect", reply: { json: { ...strava, connected: false } } },
        { method: "GET", path: "/api/weather/status", reply: { json: weather } },
        { method: "GET", path: "/api/weather/preview", reply: preview },
        { method: "POST", path: "/api/weather/location", reply: preview },
        { method: "DELETE", path: "/api/weather/location", reply: { json: { ...weather, location: null } } },
        { method: "GET", path: "/api/whatsapp/link", reply: { json: link } },
        { method: "POST", path: "/api/whatsapp/link/start", reply: { json: link } },
        { method: "POST", path: "/api/whatsapp/link/verify", reply: { json: { ...link, status: "verified" } } },
        { method: "DELETE", path: "/api/whatsapp/link", reply: { json: { ...link, status: "unlinked" } } },
      ],
    });
    const { client, sent } = fake;
    expect(await getGarminStatus(undefined, client)).toEqual(garmin);
    expect((await getStravaStatus(undefined, client)).connected).toBe(true);
    expect((await disconnectStrava(undefined, client)).connected).toBe(false);
    expect((await getWeatherStatus(undefined, client)).location?.label).toBe("Home");
    expect((await getWeatherPreview(undefined, client)).context).toBeNull();
    const captured = { latitude: 40.4, longitude: -3.7, timezone: "Europe/Madrid", capturedAt: "2025-01-06T07:30Z" };
    await saveWeatherLocation(captured, undefined, client);
    expect(JSON.parse(sent[5]?.body ?? "")).toEqual(captured);
    expect((await deleteWeatherLocation(undefined, client)).location).toBeNull();
    expect((await getWhatsAppLink(undefined, client)).status).toBe("pending");
    await startWhatsAppLink({ phone: "+15551234567" }, undefined, client);
    expect(JSON.parse(sent[8]?.body ?? "")).toEqual({ phone: "+15551234567" });
    expect((await verifyWhatsAppLink({ code: "123456" }, undefined, client)).status).toBe("verified");
    expect((await unlinkWhatsApp(undefined, client)).status).toBe("unlinked");
  });

  it("builds the connection addresses without any request", () => {
    const fake = fakeService();
    expect(stravaConnectAddress(fake.client)).toBe(`${FAKE_BASE_URL}/api/strava/connect`);
    expect(stravaConnectAddress(fake.client)).toBe(stravaConnectAddress(fake.client));
    expect(calendarConnectAddress(fake.client)).toBe(`${FAKE_BASE_URL}/api/calendar/connect`);
    expect(fake.sent).toEqual([]);
  });
});
