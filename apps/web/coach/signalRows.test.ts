import { describe, expect, it } from "vitest";
import type { MetricTone, ToolMetric } from "../service/chat";
import { barFill, levelOf, signalRows } from "./signalRows";

const m = (label: string, value: string, tone: MetricTone = "neutral"): ToolMetric => ({ label, value, tone });

// Each row as "Label: primary-label=text | secondary... (tone, level)".
function summary(metrics: ToolMetric[]): string[] {
  return signalRows({ metrics }).map((row) => {
    const values = [row.primary, ...row.secondary].map((value) => `${value.label}=${value.text}`).join(" | ");
    return `${row.label}: ${values} (${row.tone}, ${row.level})`;
  });
}

describe("signalRows", () => {
  it.each([
    {
      name: "sleep with score",
      metrics: [m("Sleep", "7h 10m", "good"), m("Score", "64", "warning")],
      rows: ["Sleep: =7h 10m | score=64 (warning, 64)"],
    },
    { name: "score alone", metrics: [m("Score", "81", "good")], rows: ["Sleep: score=81 (good, 81)"] },
    { name: "sleep alone", metrics: [m("Sleep", "6h", "bad")], rows: ["Sleep: =6h (bad, null)"] },
    { name: "an unknown score is dropped", metrics: [m("Score", "unknown")], rows: [] },
    {
      name: "body battery with all its companions in order",
      metrics: [m("Readiness", "70"), m("HRV", "48 ms"), m("RHR", "52 bpm"), m("Body Battery", "64 at wake", "good")],
      rows: ["Recovery: Body Battery=64 at wake | RHR=52 bpm | HRV=48 ms | ready=70 (good, 64)"],
    },
    { name: "resting heart rate alone", metrics: [m("RHR", "55 bpm", "bad")], rows: ["Recovery: RHR=55 bpm (bad, null)"] },
    { name: "HRV alone shows nothing", metrics: [m("HRV", "40 ms")], rows: [] },
    {
      name: "stress with steps",
      metrics: [m("Steps", "5200"), m("Stress", "31", "good")],
      rows: ["Load: stress=31 | =5200 steps (good, 31)"],
    },
    { name: "steps alone", metrics: [m("Steps", "8000", "good")], rows: ["Load: =8000 steps (good, null)"] },
    {
      name: "labels are exact and the first of a label wins",
      metrics: [m("sleep", "7h"), m("Score", "50", "bad"), m("Score", "90", "good"), m("Weather", "sunny")],
      rows: ["Sleep: score=50 (bad, 50)"],
    },
    {
      name: "all three rows in their order",
      metrics: [m("Stress", "20"), m("Body Battery", "80"), m("Sleep", "8h")],
      rows: ["Sleep: =8h (neutral, null)", "Recovery: Body Battery=80 (neutral, 80)", "Load: stress=20 (neutral, 20)"],
    },
  ])("$name", ({ metrics, rows }) => {
    expect(summary(metrics)).toEqual(rows);
  });
});

describe("levels and bars", () => {
  it.each([
    ["64 at wake", 64],
    ["HRV 48.5 ms", 48.5],
    ["1.", 1],
    ["none", null],
  ])("the level of %j is %s", (text, level) => {
    expect(levelOf(text)).toBe(level);
  });

  it.each([
    [3, 5],
    [0, 5],
    [42, 42],
    [140, 100],
  ])("a level of %i fills %i %%", (level, fill) => {
    expect(barFill(level)).toBe(fill);
  });
});
