import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  activateCalibration,
  Calibration,
  CalibrationPatch,
  completeOnboarding,
  createCalibration,
  getCalibration,
  updateCalibration,
  WeekSchedule,
} from "./calibration";
import { expectAllRequestsServed, fakeService } from "./fake-service";
import { calibration, IDS, user } from "./fixtures";

afterEach(expectAllRequestsServed);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2025-06-15T12:00:00Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

function firstMessage(result: { success: boolean; error?: { issues: { message: string }[] } }) {
  return result.success ? true : result.error?.issues[0]?.message;
}

const week = calibration().week;

describe("calibration records", () => {
  it.each<[string, unknown, true | string]>([
    ["only frictionNote null", { frictionNote: null }, true],
    ["no member", {}, "At least one calibration field is required."],
    ["a dob with month 13", { dob: "2000-13-01" }, "Must be a valid date of birth (age 13–120)."],
    ["a dob written day first", { dob: "13-01-2000" }, "Expected YYYY-MM-DD."],
    ["seven focus areas", { focus: ["sleep", "energy", "nutrition", "training", "stress", "understand", "sleep"] }, "Too big: expected array to have <=6 items"],
    ["a 501-character note", { frictionNote: "x".repeat(501) }, "Expected 0 to 500 characters."],
    ["a plan line of 121 characters", { contract: { title: "t", protect: "p", around: ["x".repeat(121)], speak: "s", generatedAt: "2025-06-15T12:00Z" } }, "Expected 1 to 120 characters."],
  ])("a change with %s", (_case, body, expected) => {
    expect(firstMessage(CalibrationPatch.safeParse(body))).toBe(expected);
  });

  it.each<[string, object, true | string]>([
    ["bedtime 07:30 and wake 23:45", { sleepWindow: { startLocalTime: "07:30", endLocalTime: "23:45" } }, true],
    ["bedtime 24:00", { sleepWindow: { startLocalTime: "24:00", endLocalTime: "07:00" } }, "Expected HH:mm local time."],
    ["wake 7:30", { sleepWindow: { startLocalTime: "23:00", endLocalTime: "7:30" } }, "Expected HH:mm local time."],
    ["eight heavy workdays", { heavyWorkdays: [1, 2, 3, 4, 5, 6, 0, 1] }, "Too big: expected array to have <=7 items"],
    ["a weekday 7", { trainingDays: [7] }, "Too big: expected number to be <=6"],
    ["an unknown time zone", { timezone: "Europe/Atlantis" }, "Expected a valid IANA timezone."],
  ])("a week with %s", (_case, change, expected) => {
    expect(firstMessage(WeekSchedule.safeParse({ ...week, ...change }))).toBe(expected);
  });

  it("reads a sleep window without anchor as anchored to the wake day", () => {
    const parsed = WeekSchedule.parse({ ...week, sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00" } });
    expect(parsed.sleepWindow.anchor).toBe("wake_day");
  });

  it("accepts a bare draft and refuses a stored dob that is no longer plausible", () => {
    const draft = { ...calibration(), week: null, focus: [], contract: null, dob: null };
    expect(Calibration.safeParse(draft).success).toBe(true);
    expect(Calibration.safeParse({ ...draft, dob: "2013-06-16" }).success).toBe(false);
  });
});

describe("calibration operations", () => {
  it("work on the caller's current calibration and complete onboarding without touching the token", async () => {
    const envelope = { json: { calibration: calibration() } };
    const fake = fakeService({
      desktop: true,
      token: "t-1",
      expect: [
        { method: "GET", path: "/api/onboarding/calibration", reply: envelope },
        { method: "POST", path: "/api/onboarding/calibration", reply: envelope },
        { method: "PATCH", path: "/api/onboarding/calibration", reply: envelope },
        { method: "POST", path: "/api/onboarding/calibration/activate", reply: envelope },
        { method: "POST", path: "/api/onboarding/complete", reply: { json: { user: user(), sessionToken: "t-2" } } },
      ],
    });
    const { client, sent, store } = fake;
    expect((await getCalibration(undefined, client)).id).toBe(IDS.calibration);
    await createCalibration(undefined, client);
    await updateCalibration({ focus: [], contexts: [], frictionNote: null }, undefined, client);
    expect(JSON.parse(sent[2]?.body ?? "")).toEqual({ focus: [], contexts: [], frictionNote: null });
    expect(sent[2]?.headers.get("Content-Type")).toBe("application/json");
    await activateCalibration(undefined, client);
    expect((await completeOnboarding(undefined, client)).user?.onboarded).toBe(true);
    expect(store.token).toBe("t-1");
  });

  it("names the method and path of a refused change", async () => {
    const fake = fakeService({
      expect: [{ method: "PATCH", path: "/api/onboarding/calibration", reply: { status: 400, body: '{"error":"x"}' } }],
    });
    await expect(updateCalibration({ tone: "direct" }, undefined, fake.client)).rejects.toThrow(
      "PATCH /api/onboarding/calibration 400",
    );
  });
});
