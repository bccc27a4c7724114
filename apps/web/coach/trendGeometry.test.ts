import { describe, expect, it } from "vitest";
import { areaUnder, pointPositions, smoothLine, trendScale } from "./trendGeometry";

describe("trendScale", () => {
  it.each([
    { values: [40, 42], lo: 28, hi: 54 },
    { values: [2, 98], lo: 0, hi: 100 },
    { values: [50, 50], lo: 36, hi: 64 },
    { values: [0, 100], lo: 0, hi: 100 },
  ])("scores $values are scaled from $lo to $hi", ({ values, lo, hi }) => {
    expect(trendScale(values)).toEqual({ lo, hi, span: hi - lo });
  });

  it.each([
    ["steps", [4200, 9800, 12000]],
    ["HRV in ms above 100", [96, 140, 180]],
    ["negative values", [-10, 20]],
  ])("%s stay inside the plot", (_name, values) => {
    const scale = trendScale(values);
    for (const { y } of pointPositions(values.map((value) => ({ value })), scale)) {
      expect(y).toBeGreaterThanOrEqual(12);
      expect(y).toBeLessThanOrEqual(62);
    }
  });
});

describe("chart geometry", () => {
  const scale = { lo: 28, hi: 54, span: 26 };

  it("spreads points over the plot and maps values to its height", () => {
    const points = pointPositions([{ value: 54 }, { value: 41 }, { value: 28 }], scale);
    expect(points).toEqual([
      { x: 10, y: 12 },
      { x: 120, y: 37 },
      { x: 230, y: 62 },
    ]);
    expect(pointPositions([{ value: 41 }], scale)).toEqual([{ x: 10, y: 37 }]);
  });

  it("draws Catmull–Rom segments whose missing end neighbours repeat the end point", () => {
    const line = smoothLine([
      { x: 10, y: 12 },
      { x: 120, y: 37 },
      { x: 230, y: 62 },
      { x: 340, y: 12 },
    ]);
    // Segment i→i+1: c1 = p(i) + (p(i+1) - p(i-1))/6, c2 = p(i+1) - (p(i+2) - p(i))/6, with p(-1) = p0 and p(4) = p3.
    expect(line).toBe(
      "M10 12 C28.33 16.17 83.33 28.67 120 37 C156.67 45.33 193.33 66.17 230 62 C266.67 57.83 321.67 20.33 340 12",
    );
  });

  it("closes the area down to the baseline under the last and first points", () => {
    const area = areaUnder([
      { x: 10, y: 20 },
      { x: 230, y: 30 },
    ]);
    expect(area.endsWith("L230 62 L10 62 Z")).toBe(true);
  });
});
