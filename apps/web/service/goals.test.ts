import { afterEach, describe, expect, it } from "vitest";
import { expectAllRequestsServed, fakeService } from "./fake-service";
import { attempt, goal, goalLoop, IDS } from "./fixtures";
import {
  activateGoal,
  announceGoalLoopsChanged,
  AttemptUpdate,
  Goal,
  GOAL_LOOPS_CHANGED_EVENT,
  GoalLoop,
  GoalUpdate,
  InterventionAttempt,
  listGoalAttempts,
  listGoalLoops,
  listGoals,
  requestTonightProtection,
  updateAttempt,
  updateGoal,
} from "./goals";

afterEach(expectAllRequestsServed);

const lines = (n: number) => Array.from({ length: n }, (_, i) => `Line ${i}`);
const withSettings = (change: object) => ({ ...goalLoop(), settings: { ...goalLoop().settings, ...change } });
const window = (start: string) => ({ sleepWindow: { startLocalTime: start, endLocalTime: "07:00", anchor: "wake_day" } });

describe("goal records", () => {
  it.each<[string, unknown, boolean]>([
    ["a full goal", goal(), true],
    ["12 success criteria", { ...goal(), successCriteria: lines(12) }, true],
    ["13 success criteria", { ...goal(), successCriteria: lines(13) }, false],
    ["a 160-character title", { ...goal(), title: "x".repeat(160) }, true],
    ["a 161-character title", { ...goal(), title: "x".repeat(161) }, false],
    ["an empty boundary", { ...goal(), boundaries: [""] }, false],
    ["horizonDays 0", { ...goal(), horizonDays: 0 }, false],
    ["horizonDays 365", { ...goal(), horizonDays: 365 }, true],
    ["no calibrationId key", { ...goal(), calibrationId: undefined }, false],
    ["a coaching style of null", { ...goal(), coachingStyle: null }, true],
  ])("Goal with %s", (_case, record, passes) => {
    expect(Goal.safeParse(record).success).toBe(passes);
  });

  it.each<[string, unknown, boolean]>([
    ["start 07:30", withSettings(window("07:30")), true],
    ["start 24:00", withSettings(window("24:00")), false],
    ["start 7:30", withSettings(window("7:30")), false],
    ["no anchor", withSettings({ sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00" } }), false],
    ["protection of 14 minutes", withSettings({ protectionDurationMin: 14 }), false],
    ["protection of 15 minutes", withSettings({ protectionDurationMin: 15 }), true],
    ["protection of 240 minutes", withSettings({ protectionDurationMin: 240 }), true],
    ["protection of 241 minutes", withSettings({ protectionDurationMin: 241 }), false],
    ["no allowed surface", withSettings({ allowedSurfaces: [] }), false],
    ["an unknown surface", withSettings({ allowedSurfaces: ["watch"] }), false],
  ])("GoalLoop with %s", (_case, record, passes) => {
    expect(GoalLoop.safeParse(record).success).toBe(passes);
  });

  const target = { kind: "app", value: "late_night_video" };
  it.each<[string, unknown, boolean]>([
    ["status failed", { ...attempt(), status: "failed" }, true],
    ["the desktop surface", { ...attempt(), surface: "desktop" }, true],
    ["no targets", { ...attempt(), targets: [] }, true],
    ["12 targets", { ...attempt(), targets: Array(12).fill(target) }, true],
    ["13 targets", { ...attempt(), targets: Array(13).fill(target) }, false],
    ["the thirtieth of February", { ...attempt(), localDate: "2025-02-30" }, false],
    ["a local date with a time", { ...attempt(), localDate: "2025-01-06T00:00Z" }, false],
    ["a 501-character prompt", { ...attempt(), userFacingPrompt: "x".repeat(501) }, false],
  ])("InterventionAttempt with %s", (_case, record, passes) => {
    expect(InterventionAttempt.safeParse(record).success).toBe(passes);
  });

  it.each<[string, { safeParse: (v: unknown) => { success: boolean; error?: { issues: { message: string }[] } } }, unknown, string | true]>([
    ["an empty goal change", GoalUpdate, {}, "At least one goal field is required."],
    ["a goal change to active", GoalUpdate, { status: "active" }, "Invalid option: expected one of \"proposed\"|\"paused\"|\"completed\"|\"archived\""],
    ["archiving a goal", GoalUpdate, { status: "archived" }, true],
    ["an empty attempt change", AttemptUpdate, {}, "At least one attempt field is required."],
    ["an attempt change to proposed", AttemptUpdate, { status: "proposed" }, "Invalid option: expected one of \"accepted\"|\"scheduled\"|\"running\"|\"completed\"|\"skipped\"|\"overridden\"|\"failed\""],
    ["skipping an attempt", AttemptUpdate, { status: "skipped" }, true],
  ])("%s", (_case, schema, body, expected) => {
    const result = schema.safeParse(body);
    expect(result.success ? true : result.error?.issues[0]?.message).toBe(expected);
  });
});

describe("goal operations", () => {
  it("reach their endpoints and unwrap their replies", async () => {
    const { client, sent } = fakeService({
      expect: [
        { method: "GET", path: "/api/goals", reply: { json: { goals: [goal()] } } },
        { method: "PATCH", path: `/api/goals/${IDS.goal}`, reply: { json: { goal: goal() } } },
        { method: "POST", path: `/api/goals/${IDS.goal}/activate`, reply: { json: { goal: goal() } } },
        { method: "GET", path: `/api/goals/${IDS.goal}/loops`, reply: { json: { loops: [goalLoop()] } } },
        { method: "GET", path: `/api/goals/${IDS.goal}/attempts`, reply: { json: { attempts: [] } } },
        { method: "POST", path: "/api/sleep-protection/tonight", reply: { json: { loop: goalLoop(), attempt: attempt() } } },
        { method: "PATCH", path: `/api/intervention-attempts/${IDS.attempt}`, reply: { json: { attempt: { ...attempt(), status: "skipped" } } } },
      ],
    });
    expect((await listGoals(undefined, client)).goals[0]?.id).toBe(IDS.goal);
    expect((await updateGoal(IDS.goal, { status: "archived" }, undefined, client)).id).toBe(IDS.goal);
    expect(JSON.parse(sent[1]?.body ?? "")).toEqual({ status: "archived" });
    expect(sent[1]?.headers.get("Content-Type")).toBe("application/json");
    expect((await activateGoal(IDS.goal, undefined, client)).status).toBe("active");
    expect(sent[2]?.body).toBeUndefined();
    expect(await listGoalLoops(IDS.goal, undefined, client)).toHaveLength(1);
    expect(await listGoalAttempts(IDS.goal, undefined, client)).toEqual([]);
    expect((await requestTonightProtection(undefined, client)).attempt.surface).toBe("desktop");
    expect((await updateAttempt(IDS.attempt, { status: "skipped" }, undefined, client)).status).toBe("skipped");
  });

  it("fails a whole goal list that holds one broken goal", async () => {
    const { client } = fakeService({
      expect: [{ method: "GET", path: "/api/goals", reply: { json: { goals: [goal(), { ...goal(), horizonDays: 0 }] } } }],
    });
    await expect(listGoals(undefined, client)).rejects.toThrow(/horizonDays/);
  });

  it("announces changed loops on the window", () => {
    let heard = 0;
    const listener = () => (heard += 1);
    globalThis.window.addEventListener(GOAL_LOOPS_CHANGED_EVENT, listener);
    announceGoalLoopsChanged();
    globalThis.window.removeEventListener(GOAL_LOOPS_CHANGED_EVENT, listener);
    expect(heard).toBe(1);
  });
});

describe("identifiers in paths", () => {
  it("cannot lead a request to another endpoint", async () => {
    const { client } = fakeService({
      expect: [{ method: "POST", path: "/api/goals/..%2F..%2Fauth%2Flogout%3Fx/activate", reply: { status: 404, body: "" } }],
    });
    await expect(activateGoal("../../auth/logout?x", undefined, client)).rejects.toThrow(
      "POST /api/goals/..%2F..%2Fauth%2Flogout%3Fx/activate 404",
    );
  });
});
