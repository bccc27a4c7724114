import type { MetricTone, ToolDisplay, ToolMetric } from "../service/chat";

// A Garmin card's metrics grouped into the rows the card shows: sleep, recovery and load.

export interface SignalValue {
  label: string;
  text: string;
  metric: ToolMetric;
}

export interface SignalRow {
  label: "Sleep" | "Recovery" | "Load";
  primary: SignalValue;
  secondary: SignalValue[];
  tone: MetricTone;
  level: number | null;
}

const FIRST_NUMBER = /\d+(?:\.\d+)?/;

/** The first number in a value's text, or null when it holds none. */
export function levelOf(text: string): number | null {
  const found = FIRST_NUMBER.exec(text);
  return found ? Number(found[0]) : null;
}

/** How far a row's bar is filled, in percent. */
export function barFill(level: number): number {
  return Math.min(100, Math.max(5, level));
}

function value(label: string, metric: ToolMetric, text = metric.value): SignalValue {
  return { label, text, metric };
}

function sleepRow(find: (label: string) => ToolMetric | undefined): SignalRow | null {
  const sleep = find("Sleep");
  const score = find("Score");
  if (!sleep && !score) return null;
  const primary = sleep ? value("", sleep) : value("score", score!);
  return {
    label: "Sleep",
    primary,
    secondary: sleep && score ? [value("score", score)] : [],
    tone: (score ?? sleep)!.tone,
    level: score ? levelOf(score.value) : null,
  };
}

function recoveryRow(find: (label: string) => ToolMetric | undefined): SignalRow | null {
  const battery = find("Body Battery");
  const restingHr = find("RHR");
  if (battery) {
    const extras: [string, ToolMetric | undefined][] = [
      ["RHR", restingHr],
      ["HRV", find("HRV")],
      ["ready", find("Readiness")],
    ];
    return {
      label: "Recovery",
      primary: value("Body Battery", battery),
      secondary: extras.flatMap(([label, metric]) => (metric ? [value(label, metric)] : [])),
      tone: battery.tone,
      level: levelOf(battery.value),
    };
  }
  if (restingHr) {
    return { label: "Recovery", primary: value("RHR", restingHr), secondary: [], tone: restingHr.tone, level: null };
  }
  return null;
}

function loadRow(find: (label: string) => ToolMetric | undefined): SignalRow | null {
  const stress = find("Stress");
  const steps = find("Steps");
  const stepsValue = steps ? value("", steps, `${steps.value} steps`) : null;
  if (stress) {
    return {
      label: "Load",
      primary: value("stress", stress),
      secondary: stepsValue ? [stepsValue] : [],
      tone: stress.tone,
      level: levelOf(stress.value),
    };
  }
  if (steps && stepsValue) {
    return { label: "Load", primary: stepsValue, secondary: [], tone: steps.tone, level: null };
  }
  return null;
}

export function signalRows(display: Pick<ToolDisplay, "metrics">): SignalRow[] {
  const find = (label: string) => display.metrics.find((metric) => metric.label === label);
  return [sleepRow(find), recoveryRow(find), loadRow(find)].filter(
    (row): row is SignalRow => row !== null && row.primary.text !== "unknown",
  );
}
