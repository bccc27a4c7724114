import { describe, expect, it, vi } from "vitest";
import { initialDraft } from "./draft";
import { ACTIVATION_FAILED, PLAN_SAVE_FAILED, SAVE_FAILED, saveAndStart, type SaveServices } from "./saveSequence";
import type { User } from "../service/account";
import { ApiError } from "../service/client";
import { makeUser } from "../shell/fixtures";

const draft = { ...initialDraft(), focus: ["sleep" as const], dob: "1990-04-12", biologicalSex: "female" as const };
const credentials = { email: "new@example.com", password: "long enough" };

function services(change: Partial<SaveServices> = {}) {
  const user = makeUser({ onboarded: false, email: credentials.email });
  const calls: string[] = [];
  const record = <T>(name: string, value: T) => async () => {
    calls.push(name);
    return value;
  };
  const fake: SaveServices = {
    saveChange: vi.fn(async () => {
      calls.push("save");
      return {} as never;
    }),
    signUp: vi.fn(record("signUp", { user })),
    activate: vi.fn(record("activate", {} as never)),
    complete: vi.fn(record("complete", { user: { ...user, onboarded: true } })),
    announce: vi.fn((announced: User) => calls.push(`announce ${announced.onboarded ? "onboarded" : "newcomer"}`)),
    openCoach: vi.fn(() => calls.push("open coach")),
    ...change,
  };
  return { fake, calls, user };
}

const refusal = (body: string) => new ApiError("POST", "/api/auth/signup", 409, body);

describe("saveAndStart", () => {
  it("signed in: saves everything once, activates, completes, announces the onboarded user and opens the Coach", async () => {
    const { fake, calls, user } = services();
    expect(await saveAndStart(draft, user, credentials, fake)).toEqual({ ok: true });
    expect(calls).toEqual(["save", "activate", "complete", "announce onboarded", "open coach"]);
    const saved = vi.mocked(fake.saveChange).mock.calls[0]?.[0];
    expect(saved).toMatchObject({ focus: ["sleep"], dob: "1990-04-12", biologicalSex: "female", frictionNote: null });
    expect(saved?.contract?.title).toBe("Protect sleep without ignoring real life.");
  });

  it("signed out: signs up, then sends every answer again on the account before activating", async () => {
    const { fake, calls } = services();
    expect(await saveAndStart(draft, null, credentials, fake)).toEqual({ ok: true });
    expect(calls).toEqual(["save", "signUp", "save", "activate", "complete", "announce onboarded", "open coach"]);
    expect(fake.signUp).toHaveBeenCalledWith(credentials);
  });

  it("a retry after a failed activation keeps the account it made and signs up no more", async () => {
    const activate = vi.fn().mockRejectedValueOnce(new ApiError("POST", "/api/onboarding/calibration/activate", 500, ""));
    const { fake, user } = services({ activate });
    const first = await saveAndStart(draft, null, credentials, fake);
    expect(first).toEqual({ ok: false, user, cardError: SAVE_FAILED, flowError: ACTIVATION_FAILED });
    expect(fake.announce).toHaveBeenCalledWith(user);
    activate.mockResolvedValue({});
    expect(await saveAndStart(draft, first.ok ? null : first.user, credentials, fake)).toEqual({ ok: true });
    expect(fake.signUp).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a JSON error", '{"error":"An account with this email already exists. Log in instead."}', "An account with this email already exists. Log in instead."],
    ["JSON without an error", '{"message":"nope"}', SAVE_FAILED],
    ["a blank error", '{"error":"  "}', SAVE_FAILED],
    ["a page that is not JSON", "<html>Bad gateway</html>", SAVE_FAILED],
    ["no body", "", SAVE_FAILED],
  ])("a refused sign-up with %s shows the right card text and no flow error", async (_case, body, cardError) => {
    const { fake } = services({ signUp: vi.fn().mockRejectedValue(refusal(body)) });
    expect(await saveAndStart(draft, null, credentials, fake)).toEqual({ ok: false, user: null, cardError, flowError: null });
    expect(fake.activate).not.toHaveBeenCalled();
    expect(fake.announce).not.toHaveBeenCalled();
  });

  it("a failed plan save also says so in the flow, and goes no further", async () => {
    const { fake } = services({ saveChange: vi.fn().mockRejectedValue(new TypeError("Failed to fetch")) });
    expect(await saveAndStart(draft, null, credentials, fake)).toEqual({
      ok: false,
      user: null,
      cardError: SAVE_FAILED,
      flowError: PLAN_SAVE_FAILED,
    });
    expect(fake.signUp).not.toHaveBeenCalled();
  });

  it("a failed completion reads as the activation failure", async () => {
    const { fake, user } = services({ complete: vi.fn().mockRejectedValue(new Error("offline")) });
    expect(await saveAndStart(draft, user, credentials, fake)).toMatchObject({ ok: false, flowError: ACTIVATION_FAILED });
    expect(fake.openCoach).not.toHaveBeenCalled();
  });
});
