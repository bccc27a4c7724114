import { describe, expect, it } from "vitest";
import { dialArc, dialPoint, RING_CIRCUMFERENCE, ringArcs, sparkline } from "./geometry";

describe("half-dial", () => {
  it.each([
    [0, { x: 22, y: 158 }],
    [50, { x: 160, y: 20 }],
    [100, { x: 298, y: 158 }],
    [140, { x: 298, y: 158 }],
    [-20, { x: 22, y: 158 }],
  ])("puts %i at %o", (value, point) => {
    expect(dialPoint(value)).toEqual(point);
  });

  it("runs arcs clockwise over the top on the dial's own circle", () => {
    expect(dialArc(0, 100)).toBe("M 22 158 A 138 138 0 0 1 298 158");
    expect(dialArc(25, 50)).toMatch(/^M 62\.42 60\.42 A 138 138 0 0 1 160 20$/);
  });
});

describe("sleep ring", () => {
  it("closes the ring with a single phase and skips empty ones", () => {
    const arcs = ringArcs([
      { key: "deep", seconds: 0 },
      { key: "light", seconds: 3600 },
      { key: "awake", seconds: 0 },
    ]);
    expect(arcs).toEqual([{ key: "light", length: RING_CIRCUMFERENCE, offset: 0 }]);
  });

  it("lays phases end to end by their share", () => {
    const arcs = ringArcs([
      { key: "a", seconds: 1 },
      { key: "b", seconds: 3 },
    ]);
    expect(arcs.map((arc) => [arc.key, arc.length / RING_CIRCUMFERENCE, arc.offset / RING_CIRCUMFERENCE])).toEqual([
      ["a", 0.25, 0],
      ["b", 0.75, 0.25],
    ]);
  });
});

describe("VO₂ sparkline", () => {
  it("draws equal values as a flat line on the base", () => {
    const { points, area } = sparkline([48, 48]);
    expect(points).toEqual([
      { x: 6, y: 38 },
      { x: 154, y: 38 },
    ]);
    expect(area).toBe("M 6 38 L 6 38 L 154 38 L 154 38 Z");
  });

  it("spans the lowest to the highest value over the full height", () => {
    expect(sparkline([44, 52, 48]).points).toEqual([
      { x: 6, y: 38 },
      { x: 80, y: 6 },
      { x: 154, y: 22 },
    ]);
  });
});
