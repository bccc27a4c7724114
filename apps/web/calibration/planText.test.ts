import { describe, expect, it } from "vitest";
import type { CalibrationAnswers } from "./answers";
import { focusOptions, frictionOptions } from "./options";
import { composePersonalPlan, fitPlanLine, formatSleepWindow, formatWeekdays, joinList } from "./planText";
import { PersonalPlan, type FocusArea, type FrictionContext, type WeekSchedule } from "../service/calibration";

const defaultWeek = (): WeekSchedule => ({
  timezone: "Europe/Madrid",
  sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00", anchor: "wake_day" },
  heavyWorkdays: [1, 2, 3, 4, 5],
  trainingDays: [1, 3, 5],
});

const answers = (
  change: Partial<CalibrationAnswers> & { week?: WeekSchedule } = {},
): CalibrationAnswers & { week: WeekSchedule } => ({
  focus: [],
  week: defaultWeek(),
  contexts: [],
  frictionNote: "",
  checkIn: "evening",
  tone: "gentle",
  proactivity: "coach",
  ...change,
});

describe("text helpers", () => {
  it.each([
    ["23:00", "07:00", "11:00 PM to 7:00 AM (8h)"],
    ["22:30", "06:15", "10:30 PM to 6:15 AM (7h 45m)"],
    ["12:00", "00:00", "12:00 PM to 12:00 AM (12h)"],
    // A window ending where it starts is read as a whole day, not as nothing.
    ["07:00", "07:00", "7:00 AM to 7:00 AM (24h)"],
    ["00:15", "13:45", "12:15 AM to 1:45 PM (13h 30m)"],
  ])("formatSleepWindow %s → %s reads %s", (start, end, text) => {
    const week = { ...defaultWeek(), sleepWindow: { startLocalTime: start, endLocalTime: end, anchor: "wake_day" as const } };
    expect(formatSleepWindow(week)).toBe(text);
  });

  it.each([
    [[5, 1, 3], "M W F"],
    [[1, 2, 3, 4, 5], "M T W T F"],
    [[6, 0], "S S"],
  ])("formatWeekdays %j reads %s", (days, text) => {
    expect(formatWeekdays(days)).toBe(text);
  });

  it.each([
    [[], ""],
    [["sleep"], "sleep"],
    [["sleep", "energy"], "sleep and energy"],
    [["a", "b", "c"], "a, b, and c"],
  ])("joinList %j reads %j", (items, text) => {
    expect(joinList(items)).toBe(text);
  });
});

describe("composePersonalPlan", () => {
  const now = new Date(Date.UTC(2026, 0, 5, 9, 30));

  it("writes the worked example", () => {
    const plan = composePersonalPlan(
      answers({ focus: ["energy", "sleep"], contexts: ["work", "screen"], frictionNote: "  late emails " }),
      now,
    );
    expect(plan).toEqual({
      title: "Protect sleep and energy without ignoring real life.",
      protect: "Protect the night before the day begins. Wake with enough signal to meet the day.",
      around: [
        "Sleep window: 11:00 PM to 7:00 AM (8h) (Europe/Madrid)",
        "Heavy workdays: M T W T F",
        "Training days: M W F",
        "In their words: late emails",
        "Usually disrupted by: Screens & scrolling, Work-life balance",
      ],
      speak: "Coach-level prompts in a gentle tone, with a evening check-in.",
      generatedAt: "2026-01-05T09:30:00.000Z",
    });
  });

  it.each<[string, Partial<CalibrationAnswers> & { week?: WeekSchedule }, Partial<PersonalPlan>]>([
    [
      "no focus",
      {},
      { title: "Protect the first loop without ignoring real life.", protect: "Protect the first useful loop." },
    ],
    [
      "three focus areas in table order",
      { focus: ["stress", "sleep", "training"] },
      { title: "Protect sleep, training balance, and stress load without ignoring real life." },
    ],
    [
      "no schedules, a blank note",
      { week: { ...defaultWeek(), heavyWorkdays: [], trainingDays: [] }, frictionNote: "   ", contexts: ["stress"] },
      { around: ["Sleep window: 11:00 PM to 7:00 AM (8h) (Europe/Madrid)", "Usually disrupted by: Stress"] },
    ],
    [
      "unset style answers",
      { checkIn: null, tone: null, proactivity: null },
      { speak: "Nudge-level prompts in a gentle tone, with a evening check-in." },
    ],
    [
      "every style answer changed",
      { checkIn: "morning", tone: "analytical", proactivity: "quiet" },
      { speak: "Quiet-level prompts in a analytical tone, with a morning check-in." },
    ],
  ])("%s", (_case, change, expected) => {
    expect(composePersonalPlan(answers(change), now)).toMatchObject(expected);
  });

  it("keeps every line within the service's 120 characters, ending a cut line with an ellipsis", () => {
    const plan = composePersonalPlan(
      answers({ contexts: frictionOptions.map((option) => option.id), frictionNote: "x".repeat(105) }),
      now,
    );
    const friction = plan.around.at(-1) ?? "";
    const note = plan.around.at(-2) ?? "";
    expect(friction).toBe(
      "Usually disrupted by: Screens & scrolling, Stress, Work-life balance, Eating habits, Not enough movement, Inconsistent…",
    );
    expect(note).toBe(`In their words: ${"x".repeat(103)}…`);
  });
});

describe("fitPlanLine", () => {
  it.each([
    ["a line at the limit is kept", "a".repeat(120), "a".repeat(120)],
    ["a cut never splits a surrogate pair", `${"a".repeat(118)}😀😀`, `${"a".repeat(118)}…`],
    ["a cut never splits a flag", `${"a".repeat(115)}🇪🇸🇪🇸`, `${"a".repeat(115)}🇪🇸…`],
    ["the blank before the cut goes", `${"a".repeat(118)} bc`, `${"a".repeat(118)}…`],
  ])("%s", (_case, line, fitted) => {
    expect(fitPlanLine(line)).toBe(fitted);
  });
});

function subsets<Id>(ids: ReadonlyArray<Id>): Id[][] {
  return Array.from({ length: 2 ** ids.length }, (_, mask) => ids.filter((_, index) => mask & (1 << index)));
}

describe("every focus × friction combination", () => {
  it("composes a plan the service's record accepts, with notes up to 500 characters", () => {
    const focusSets = subsets<FocusArea>(focusOptions.map((option) => option.id));
    const frictionSets = subsets<FrictionContext>(frictionOptions.map((option) => option.id));
    // Surrogate pairs near every cut, and the longest note the service takes.
    const notes = ["", "late emails", "😀".repeat(250), `${"word ".repeat(99)}word`];
    let checked = 0;
    for (const focus of focusSets) {
      for (const contexts of frictionSets) {
        const note = notes[checked % notes.length] ?? "";
        const plan = composePersonalPlan(answers({ focus, contexts, frictionNote: note }));
        const parsed = PersonalPlan.safeParse(plan);
        if (!parsed.success) {
          throw new Error(`${JSON.stringify({ focus, contexts, note })}: ${parsed.error.message}`);
        }
        checked += 1;
      }
    }
    expect(checked).toBe(4096);
    // A busy machine may take a few seconds for 4,096 plans.
  }, 30_000);
});
