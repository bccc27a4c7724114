import type { GarminDay } from "../service/dashboard";
import { formatSigned } from "../shell/dates";
import { isNumber } from "./texts";

// The hero's reading of the focus day: the two-line headline and up to three vital signs, each set
// against the mean of the seven days before it.

export type Headline = readonly [string, string];

const READINESS_LINES: [number, Headline][] = [
  [80, ["The body is ready.", "Match what it offered."]],
  [60, ["The body is steady.", "Move with the morning."]],
  [40, ["The body is listening.", "It says rest, then move."]],
  [-Infinity, ["The body is asking.", "Hold the line today."]],
];

export function headline(focus: GarminDay | null): Headline {
  if (!focus) return ["A new morning.", "See what shows up."];
  const readiness = focus.readinessScore ?? focus.bodyBatteryAtWakeTime;
  if (!isNumber(readiness)) return ["Today is unfolding.", "Move with what shows up."];
  return READINESS_LINES.find(([least]) => readiness >= least)?.[1] ?? ["", ""];
}

export type ValuePart = { value: string; unit: string };
export type Vital = { label: string; parts: ValuePart[]; note: string | null };

type VitalSource = {
  label: string;
  read: (day: GarminDay) => number | undefined;
  parts: (value: number) => ValuePart[];
  delta: (delta: number) => string;
  lowerIsBetter: boolean;
};

function sleepSeconds(day: GarminDay): number | undefined {
  const sum =
    (day.sleep_deepSleepSeconds ?? 0) + (day.sleep_lightSleepSeconds ?? 0) + (day.sleep_remSleepSeconds ?? 0);
  return sum > 0 ? sum : undefined;
}

const VITALS: VitalSource[] = [
  {
    label: "Sleep",
    read: sleepSeconds,
    parts: (seconds) => {
      const minutes = Math.round(seconds / 60);
      return [
        { value: String(Math.floor(minutes / 60)), unit: "h" },
        { value: String(minutes % 60).padStart(2, "0"), unit: "m" },
      ];
    },
    delta: (seconds) => `${formatSigned(seconds / 3600, 1)}h vs trailing`,
    lowerIsBetter: false,
  },
  {
    label: "HRV overnight",
    read: (day) => day.overnightHrv,
    parts: (value) => [{ value: String(value), unit: "ms" }],
    delta: (delta) => `${formatSigned(delta)}ms vs trailing`,
    lowerIsBetter: false,
  },
  {
    label: "Resting heart",
    read: (day) => day.restingHeartRate,
    parts: (value) => [{ value: String(value), unit: "bpm" }],
    delta: (delta) => `${formatSigned(delta)} vs trailing`,
    lowerIsBetter: true,
  },
];

const TRAILING_DAYS = 7;

/** Mean of the source over the seven days before `date` (compared as text), or null without any value. */
export function trailingBaseline(days: GarminDay[], date: string, read: (day: GarminDay) => number | undefined) {
  const values = days
    .filter((day) => day.date < date)
    .sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0))
    .slice(0, TRAILING_DAYS)
    .map(read)
    .filter(isNumber);
  return values.length === 0 ? null : values.reduce((sum, value) => sum + value, 0) / values.length;
}

/** "holding steady." within the tolerance, else the written delta and which way it moved. */
export function trendNote(value: number, baseline: number, source: Pick<VitalSource, "delta" | "lowerIsBetter">): string {
  const delta = value - baseline;
  if (Math.abs(delta) < Math.max(0.02 * Math.abs(baseline), 0.5)) return "holding steady.";
  const word = source.lowerIsBetter ? (delta < 0 ? "settling." : "climbing.") : delta > 0 ? "climbing." : "easing.";
  return `${source.delta(delta)} · ${word}`;
}

export function vitals(focus: GarminDay | null, days: GarminDay[]): Vital[] {
  if (!focus) return [];
  return VITALS.flatMap((source) => {
    const value = source.read(focus);
    if (!isNumber(value)) return [];
    const baseline = trailingBaseline(days, focus.date, source.read);
    const note = baseline === null || baseline === 0 ? null : trendNote(value, baseline, source);
    return [{ label: source.label, parts: source.parts(value), note }];
  });
}
