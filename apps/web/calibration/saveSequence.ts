import { composePersonalPlan } from "./planText";
import { fullBody, type CalibrationDraft } from "./draft";
import { serviceMessage } from "./serviceMessage";
import type { Credentials, SessionEnvelope, User } from "../service/account";
import type { Calibration, CalibrationPatch } from "../service/calibration";

// The save step's sequence: the answers and the plan, the account, activation, the end of onboarding.

export const PLAN_SAVE_FAILED = "I could not save this step yet. Try again in a moment.";
export const ACTIVATION_FAILED = "I could not save the calibration to your account yet.";
export const SAVE_FAILED = "I could not save your preferences. Check the email and password.";

export type SaveServices = {
  saveChange: (change: CalibrationPatch) => Promise<Calibration>;
  signUp: (credentials: Credentials) => Promise<SessionEnvelope>;
  activate: () => Promise<Calibration>;
  complete: () => Promise<SessionEnvelope>;
  announce: (user: User) => void;
  openCoach: () => void;
};

export type SaveResult =
  | { ok: true }
  | { ok: false; user: User | null; cardError: string; flowError: string | null };

class StageFailure extends Error {
  constructor(
    override readonly cause: unknown,
    readonly flowError: string | null,
  ) {
    super("save failed");
  }
}

async function stage<T>(work: () => Promise<T>, flowError: string | null): Promise<T> {
  try {
    return await work();
  } catch (failure) {
    throw new StageFailure(failure, flowError);
  }
}

/**
 * Saves every answer with the plan, signs up unless `remembered` is given, activates and completes.
 * A retry passes the user this returned, so an account is never made twice.
 */
export async function saveAndStart(
  draft: CalibrationDraft,
  remembered: User | null,
  credentials: Credentials,
  services: SaveServices,
): Promise<SaveResult> {
  let user = remembered;
  const everything = (): CalibrationPatch => ({ ...fullBody(draft), contract: composePersonalPlan(draft) });
  try {
    await stage(() => services.saveChange(everything()), PLAN_SAVE_FAILED);
    if (!user) {
      const envelope = await stage(() => services.signUp(credentials), null);
      user = envelope.user;
      if (!user) throw new StageFailure(null, null);
      // The visitor's draft was found by a cookie that a browser may not keep; the account gets every answer.
      await stage(() => services.saveChange(everything()), PLAN_SAVE_FAILED);
    }
    await stage(() => services.activate(), ACTIVATION_FAILED);
    const completed = await stage(() => services.complete(), ACTIVATION_FAILED);
    const onboarded = completed.user ?? user;
    services.announce(onboarded);
    services.openCoach();
    return { ok: true };
  } catch (failure) {
    const { cause, flowError } = failure instanceof StageFailure ? failure : new StageFailure(failure, null);
    if (user) services.announce(user);
    return { ok: false, user, cardError: serviceMessage(cause) ?? SAVE_FAILED, flowError };
  }
}
