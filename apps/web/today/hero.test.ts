import { describe, expect, it } from "vitest";
import type { GarminDay } from "../service/dashboard";
import { focusDay, hasNoGarmin } from "./days";
import { headline, vitals } from "./hero";
import { garminDay, snapshotOf } from "./testing/snapshots";

const bare = (date: string, values: Partial<GarminDay> = {}): GarminDay => ({ date, ...values });

describe("focus day", () => {
  it.each([
    ["the snapshot's own day when it has data", [bare("2026-01-04", { totalSteps: 1 }), bare("2026-01-05", { totalSteps: 2 })], "2026-01-05"],
    ["the latest day with data when the own day holds only its date", [bare("2026-01-04", { totalSteps: 1 }), bare("2026-01-05")], "2026-01-04"],
    ["the last entry when no day matches the date", [bare("2026-01-02", { totalSteps: 1 }), bare("2026-01-03", { totalSteps: 2 })], "2026-01-03"],
    ["nothing when no day has data", [bare("2026-01-05")], null],
  ])("is %s", (_case, days, expected) => {
    expect(focusDay(snapshotOf("2026-01-05", { garmin: { daily_data: days, recent_activities: [], profile: {} } }))?.date ?? null).toBe(expected);
  });

  it("calls Garmin absent only when days, activities and profile are all empty", () => {
    const empty = { daily_data: [bare("2026-01-05")], recent_activities: [], profile: {} };
    expect(hasNoGarmin(empty)).toBe(true);
    expect(hasNoGarmin({ ...empty, profile: { vo2Max: 50 } })).toBe(false);
    expect(hasNoGarmin({ ...empty, daily_data: [bare("2026-01-05", { sleepScore: 80 })] })).toBe(false);
  });
});

describe("headline", () => {
  it.each([
    [null, "A new morning.", "See what shows up."],
    [bare("d", { totalSteps: 5 }), "Today is unfolding.", "Move with what shows up."],
    [bare("d", { bodyBatteryAtWakeTime: 80 }), "The body is ready.", "Match what it offered."],
    [bare("d", { readinessScore: 39, bodyBatteryAtWakeTime: 90 }), "The body is asking.", "Hold the line today."],
    [bare("d", { readinessScore: 60 }), "The body is steady.", "Move with the morning."],
    [bare("d", { readinessScore: 59.9 }), "The body is listening.", "It says rest, then move."],
    [bare("d", { readinessScore: 40 }), "The body is listening.", "It says rest, then move."],
  ])("%o reads %s", (day, first, second) => {
    expect(headline(day)).toEqual([first, second]);
  });
});

describe("vital signs", () => {
  const history = (values: Partial<GarminDay>[]) => values.map((value, i) => bare(`2026-01-0${i + 1}`, value));

  it.each([
    ["resting heart within tolerance", { restingHeartRate: 52 }, [{ restingHeartRate: 52.4 }], "Resting heart", "holding steady."],
    ["resting heart down", { restingHeartRate: 52 }, [{ restingHeartRate: 56 }], "Resting heart", "-4 vs trailing · settling."],
    ["HRV up", { overnightHrv: 60 }, [{ overnightHrv: 50 }], "HRV overnight", "+10ms vs trailing · climbing."],
    ["HRV down", { overnightHrv: 40 }, [{ overnightHrv: 50 }], "HRV overnight", "-10ms vs trailing · easing."],
    ["HRV at the tolerance edge", { overnightHrv: 51 }, [{ overnightHrv: 50 }], "HRV overnight", "+1ms vs trailing · climbing."],
    ["HRV just inside it", { overnightHrv: 50.99 }, [{ overnightHrv: 50 }], "HRV overnight", "holding steady."],
    [
      "sleep up half an hour",
      { sleep_deepSleepSeconds: 27000 },
      [{ sleep_deepSleepSeconds: 25200 }],
      "Sleep",
      "+0.5h vs trailing · climbing.",
    ],
    ["a baseline of exactly 0", { overnightHrv: 40 }, [{ overnightHrv: 0 }], "HRV overnight", null],
    ["no earlier value", { overnightHrv: 40 }, [{ totalSteps: 1 }], "HRV overnight", null],
  ])("%s", (_case, focusValues, earlier, label, note) => {
    const days = [...history(earlier), bare("2026-01-09", focusValues)];
    const focus = days.at(-1)!;
    expect(vitals(focus, days).find((vital) => vital.label === label)?.note).toBe(note);
  });

  it("averages only the seven days before the focus day, never later ones", () => {
    const earlier = history([{ overnightHrv: 1000 }, ...Array.from({ length: 7 }, () => ({ overnightHrv: 50 }))]);
    const later = bare("2026-01-20", { overnightHrv: 10 });
    const focus = bare("2026-01-10", { overnightHrv: 60 });
    expect(vitals(focus, [...earlier, focus, later])[0]?.note).toBe("+10ms vs trailing · climbing.");
    expect(vitals(focus, [focus, later])[0]?.note).toBeNull();
  });

  it("writes sleep as hours and two-digit minutes, leaves out absent signs and caps at three", () => {
    const focus = garminDay("2026-01-09", { sleep_deepSleepSeconds: 25500, sleep_lightSleepSeconds: 0, sleep_remSleepSeconds: 0 });
    expect(vitals(focus, [focus]).map((vital) => [vital.label, vital.parts.map((p) => `${p.value}${p.unit}`).join(" ")])).toEqual([
      ["Sleep", "7h 05m"],
      ["HRV overnight", "60ms"],
      ["Resting heart", "52bpm"],
    ]);
    const noSleep = bare("2026-01-09", { sleep_deepSleepSeconds: 0, sleep_lightSleepSeconds: 0, sleep_remSleepSeconds: 0, sleep_awakeSleepSeconds: 600 });
    expect(vitals(noSleep, [noSleep])).toEqual([]);
    expect(vitals(bare("d", { sleep_remSleepSeconds: 2700 }), [])[0]?.parts).toEqual([
      { value: "0", unit: "h" },
      { value: "45", unit: "m" },
    ]);
  });
});
