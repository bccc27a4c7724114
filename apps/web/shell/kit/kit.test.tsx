import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { Metric, RingEmblem, SegmentedControl, Spinner, Stat } from "./index";

describe("Metric", () => {
  it.each([null, undefined, ""])("draws nothing at all for the absent value %j", (value) => {
    const { container } = render(<Metric value={value} unit="bpm" />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each([0, 62])("shows %j with its unit", (value) => {
    render(<Metric value={value} unit="bpm" />);
    expect(screen.getByText(String(value))).toHaveClass("metric-value");
    expect(screen.getByText("bpm")).toHaveClass("metric-unit");
  });
});

describe("Spinner", () => {
  it("is announced as a status named Loading", () => {
    render(<Spinner size="sm" />);
    expect(screen.getByRole("status", { name: "Loading" })).toBeInTheDocument();
  });
});

describe("Stat", () => {
  it("leaves the label out when none is given", () => {
    const { container } = render(<Stat value="7h 12m" />);
    expect(container.querySelector(".stat-label")).toBeNull();
    expect(container.textContent).toBe("7h 12m");
  });
});

describe("RingEmblem", () => {
  function segments(svg: Element): Array<[number, number, number, number]> {
    const d = svg.querySelector("path")?.getAttribute("d") ?? "";
    return [...d.matchAll(/M([\d.-]+) ([\d.-]+)L([\d.-]+) ([\d.-]+)/g)].map(
      (m) => [Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4])] as [number, number, number, number],
    );
  }

  it("draws 72 striations that end half a unit inside the outer ring", () => {
    render(<RingEmblem />);
    const svg = screen.getByTestId("ring-emblem");
    const lines = segments(svg);
    expect(lines).toHaveLength(72);
    const outerRadius = Math.max(...[...svg.querySelectorAll("circle")].map((c) => Number(c.getAttribute("r"))));
    for (const [x1, y1, x2, y2] of lines) {
      expect(Math.hypot(x1 - 50, y1 - 50)).toBeCloseTo(9.5, 2);
      expect(outerRadius - Math.hypot(x2 - 50, y2 - 50)).toBeCloseTo(0.5, 2);
    }
    expect([...svg.querySelectorAll("circle")].map((c) => c.getAttribute("r"))).toEqual(["9", "28", "47"]);
  });

  it("keeps its proportions, stays unclipped and is hidden from assistive technology", () => {
    render(<RingEmblem centerFill="#fff" style={{ width: 300, height: 120 }} />);
    const svg = screen.getByTestId("ring-emblem");
    expect(svg).toHaveAttribute("viewBox", "0 0 100 100");
    expect(svg).toHaveAttribute("preserveAspectRatio", "xMidYMid meet");
    expect(svg).toHaveAttribute("aria-hidden", "true");
    expect(svg.style.overflow).toBe("visible");
    expect(svg.querySelector("circle")).toHaveAttribute("fill", "#fff");
  });
});

describe("SegmentedControl", () => {
  it("is a group named by its label whose options tell whether they are pressed", async () => {
    const onChange = vi.fn();
    render(
      <SegmentedControl
        label="Range"
        options={[
          { id: "week", label: "Week" },
          { id: "month", label: "Month" },
        ]}
        value="week"
        onChange={onChange}
      />,
    );
    const group = screen.getByRole("group", { name: "Range" });
    expect(group).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Week" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: "Month" })).toHaveAttribute("aria-pressed", "false");
    await userEvent.click(screen.getByRole("button", { name: "Month" }));
    expect(onChange).toHaveBeenCalledWith("month");
  });
});
