// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { getSession, logIn, logOut, signUp, updateProfile } from "./account";
import {
  activateCalibration,
  completeOnboarding,
  createCalibration,
  getCalibration,
  updateCalibration,
} from "./calibration";
import {
  clearChatHistory,
  createConversation,
  deleteConversation,
  getConversationMessages,
  listConversations,
  streamChatReply,
  type ChatStreamEvent,
} from "./chat";
import { ApiError, ServiceClient, type SessionTokenStore } from "./client";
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
  stravaConnectAddress,
  unlinkWhatsApp,
  verifyWhatsAppLink,
} from "./connectors";
import { getDashboardSnapshot } from "./dashboard";
import {
  activateGoal,
  listGoalAttempts,
  listGoalLoops,
  listGoals,
  requestTonightProtection,
  updateAttempt,
  updateGoal,
} from "./goals";
import { standinIsBuilt, startStandin, type RunningStandin } from "./standin-launcher";

// Drives every endpoint of the local stand-in through the UI's own operations, so each reply passes
// the UI's records. Node's fetch keeps no cookies: the session travels as the desktop host's bearer
// token, held by an in-memory token store.

class MemoryTokenStore implements SessionTokenStore {
  token: string | null = null;
  read = async () => this.token;
  write = async (token: string) => {
    this.token = token;
  };
  delete = async () => {
    this.token = null;
  };
}

function desktopClient(baseUrl: string): { client: ServiceClient; tokens: MemoryTokenStore } {
  const tokens = new MemoryTokenStore();
  const client = new ServiceClient({
    baseUrl,
    isDesktopHost: () => true,
    tokenStore: tokens,
    events: new EventTarget(),
  });
  return { client, tokens };
}

async function collect(events: AsyncGenerator<ChatStreamEvent>): Promise<ChatStreamEvent[]> {
  const all: ChatStreamEvent[] = [];
  for await (const event of events) all.push(event);
  return all;
}

function daysAfter(start: string, count: number): string {
  const day = new Date(`${start}T00:00:00Z`);
  day.setUTCDate(day.getUTCDate() + count);
  return day.toISOString().slice(0, 10);
}

// Password hashing is deliberately slow, and the machine may be busy building other layers.
const SLOW_SERVICE = { timeout: 60_000 };

describe.skipIf(!standinIsBuilt())("the stand-in service honours the UI's contract", SLOW_SERVICE, () => {
  let standin: RunningStandin;

  beforeAll(async () => {
    standin = await startStandin(["--protection-starts-now"]);
  }, SLOW_SERVICE.timeout);

  afterAll(async () => {
    await standin?.stop();
  });

  it("answers the reachability probe before anyone signs in", async () => {
    const { client } = desktopClient(standin.baseUrl);
    expect(await getGarminStatus(undefined, client)).toEqual({
      connected: false,
      email: null,
      savedAt: null,
    });
    expect((await getSession(undefined, client)).user).toBeNull();
  });

  it("takes a new user from sign-up through onboarding to tonight's protection", async () => {
    const { client, tokens } = desktopClient(standin.baseUrl);
    const draft = await getCalibration(undefined, client);
    expect(draft.userId).toBeNull();

    const created = await signUp({ email: "contract@example.com", password: "long enough" }, undefined, client);
    expect(created.user?.email).toBe("contract@example.com");
    expect(tokens.token).toBe(created.sessionToken);
    expect((await getSession(undefined, client)).user?.id).toBe(created.user?.id);
    const named = await updateProfile({ username: "Contract" }, undefined, client);
    expect(named.user?.username).toBe("Contract");

    await createCalibration(undefined, client);
    await updateCalibration({ focus: [], contexts: [], frictionNote: null }, undefined, client);
    const saved = await updateCalibration(
      {
        focus: ["sleep", "energy"],
        week: {
          timezone: "Europe/Berlin",
          sleepWindow: { startLocalTime: "23:15", endLocalTime: "07:00" },
          heavyWorkdays: [1, 3],
          trainingDays: [2],
        },
        dob: "1991-05-20",
        biologicalSex: "male",
        contexts: ["screen", "work"],
        frictionNote: "Late e-mails",
        checkIn: "evening",
        tone: "direct",
        proactivity: "coach",
        contract: {
          title: "Protect the wind-down",
          protect: "23:15 to 07:00",
          around: ["Heavy Mondays", "Training on Tuesdays"],
          speak: "Directly",
          generatedAt: new Date().toISOString(),
        },
      },
      undefined,
      client,
    );
    expect(saved.week?.sleepWindow.anchor).toBe("wake_day");
    expect((await activateCalibration(undefined, client)).status).toBe("active");
    const onboarded = await completeOnboarding(undefined, client);
    expect(onboarded.user?.onboarded).toBe(true);
    expect(onboarded.user?.dob).toBe("1991-05-20");

    const { goals } = await listGoals(undefined, client);
    expect(goals).toHaveLength(1);
    const [goal] = goals;
    if (!goal) throw new Error("no goal proposed");
    expect(goal.status).toBe("proposed");
    const loops = await listGoalLoops(goal.id, undefined, client);
    expect(loops[0]?.settings.sleepWindow.startLocalTime).toBe("23:15");
    expect(await listGoalAttempts(goal.id, undefined, client)).toEqual([]);

    const tuned = await updateGoal(
      goal.id,
      { title: "Sleep by 23:15", desiredOutcome: "Rested mornings", successCriteria: ["Five nights a week"] },
      undefined,
      client,
    );
    expect(tuned.title).toBe("Sleep by 23:15");
    expect((await activateGoal(goal.id, undefined, client)).status).toBe("active");

    const tonight = await requestTonightProtection(undefined, client);
    expect(tonight.attempt.status).toBe("running");
    expect(tonight.attempt.actionLevel).toBe("block");
    expect(tonight.attempt.surface).toBe("desktop");
    const skipped = await updateAttempt(tonight.attempt.id, { status: "skipped" }, undefined, client);
    expect(skipped.status).toBe("skipped");
    expect(await listGoalAttempts(goal.id, undefined, client)).toHaveLength(1);

    const refusal = await updateGoal(goal.id, {}, undefined, client).catch((error: unknown) => error);
    expect(refusal).toBeInstanceOf(ApiError);
    expect(JSON.parse((refusal as ApiError).body)).toEqual({ error: "At least one goal field is required." });

    const out = await logOut(undefined, client);
    expect(out.user).toBeNull();
    expect(tokens.token).toBeNull();
    const back = await logIn({ email: "contract@example.com", password: "long enough" }, undefined, client);
    expect(back.user?.onboarded).toBe(true);
  });

  it("streams coach replies with tool cards, stores them and keeps conversations", async () => {
    const { client } = desktopClient(standin.baseUrl);
    await signUp({ email: "coach@example.com", password: "long enough" }, undefined, client);

    const { conversation } = await createConversation(undefined, client);
    const sleep = await collect(streamChatReply("How did I sleep?", undefined, conversation.id, client));
    expect(sleep.at(-1)).toEqual({ type: "done", conversationId: conversation.id });
    expect(sleep.some((event) => event.type === "tool" && event.phase === "start")).toBe(true);
    const recovery = await collect(streamChatReply("How is my recovery?", undefined, null, client));
    const done = recovery.at(-1);
    if (done?.type !== "done" || !done.conversationId) throw new Error("the reply did not finish");
    const failed = await collect(streamChatReply("simulate error", undefined, done.conversationId, client));
    expect(failed.at(-1)?.type).toBe("error");

    const { conversations } = await listConversations(undefined, client);
    expect(conversations.map((c) => c.id).sort()).toEqual([conversation.id, done.conversationId].sort());
    const { messages } = await getConversationMessages(done.conversationId, undefined, client);
    expect(messages.map((m) => m.role)).toEqual(["user", "assistant", "user"]);

    await clearChatHistory(done.conversationId, undefined, client);
    expect((await getConversationMessages(done.conversationId, undefined, client)).messages).toEqual([]);
    await deleteConversation(conversation.id, undefined, client);
    const gone = await getConversationMessages(conversation.id, undefined, client).catch((e: unknown) => e);
    expect((gone as ApiError).status).toBe(404);
    await clearChatHistory(null, undefined, client);
    expect((await listConversations(undefined, client)).conversations).toEqual([]);
  });

  it("serves a valid dashboard snapshot for every day of two months", async () => {
    const { client } = desktopClient(standin.baseUrl);
    await signUp({ email: "today@example.com", password: "long enough" }, undefined, client);
    const snapshots = await Promise.all(
      Array.from({ length: 60 }, (_, offset) =>
        getDashboardSnapshot(daysAfter("2026-01-01", offset), undefined, client),
      ),
    );
    expect(snapshots.some((snapshot) => snapshot.strava === null)).toBe(true);
    expect(snapshots.some((snapshot) => snapshot.garmin.daily_data.length === 7)).toBe(true);
    const refusal = await getDashboardSnapshot("2026-02-30", undefined, client).catch((e: unknown) => e);
    expect((refusal as ApiError).message).toBe("GET /api/dashboard 400");
  });

  it("links and unlinks every connector", async () => {
    const { client } = desktopClient(standin.baseUrl);
    await signUp({ email: "links@example.com", password: "long enough" }, undefined, client);

    const refused = await connectGarmin({ email: "watch@example.com", password: "wrong-password" }, undefined, client);
    expect(refused.status.connected).toBe(false);
    expect(refused.error).toEqual(expect.any(String));
    const garmin = await connectGarmin({ email: "watch@example.com", password: "secret" }, undefined, client);
    expect(garmin).toMatchObject({ status: { connected: true, email: "watch@example.com" }, error: null });
    expect((await getGarminStatus(undefined, client)).connected).toBe(true);

    expect((await getStravaStatus(undefined, client)).connected).toBe(false);
    expect((await disconnectStrava(undefined, client)).connected).toBe(false);
    // A browser without the session (a plain fetch here) is asked to sign in on the service's own page.
    const consentPage = await fetch(stravaConnectAddress(client));
    expect(await consentPage.text()).toContain('<form method="post" action="/api/strava/connect">');
    expect((await fetch(calendarConnectAddress(client))).status).toBe(200);

    expect((await getWeatherStatus(undefined, client)).connected).toBe(false);
    expect((await getWeatherPreview(undefined, client)).context).toBeNull();
    const preview = await saveWeatherLocation(
      {
        latitude: 52.52,
        longitude: 13.405,
        accuracyM: 20,
        timezone: "Europe/Berlin",
        capturedAt: new Date().toISOString(),
      },
      undefined,
      client,
    );
    expect(preview.status.location?.label).toBe("Current location");
    expect(preview.context?.timezone).toBe("Europe/Berlin");
    expect((await getWeatherPreview(undefined, client)).status.connected).toBe(true);
    expect((await deleteWeatherLocation(undefined, client)).location).toBeNull();

    expect((await getWhatsAppLink(undefined, client)).status).toBe("unlinked");
    const pending = await startWhatsAppLink({ phone: "+15551234567" }, undefined, client);
    expect(pending).toMatchObject({ status: "pending", phone: "+15551234567", attemptsRemaining: 5 });
    const wrong = await verifyWhatsAppLink({ code: "12345" }, undefined, client).catch((e: unknown) => e);
    expect(JSON.parse((wrong as ApiError).body)).toEqual({ error: "Code must be 6 digits.", attemptsRemaining: 5 });
    const code = /WhatsApp code for \+15551234567: (\d{6})/.exec(standin.output())?.[1];
    if (!code) throw new Error("the stand-in printed no code");
    expect((await verifyWhatsAppLink({ code }, undefined, client)).status).toBe("verified");
    expect((await unlinkWhatsApp(undefined, client)).status).toBe("unlinked");
  });

  it("answers a request without a session with 401, which signs the UI out", async () => {
    const { client, tokens } = desktopClient(standin.baseUrl);
    tokens.token = "revoked-or-made-up";
    const failure = await listGoals(undefined, client).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect((failure as ApiError).message).toBe("GET /api/goals 401");
    expect(tokens.token).toBeNull();
  });
});
