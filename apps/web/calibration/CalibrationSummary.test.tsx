import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { CalibrationAnswers } from "./answers";
import { CalibrationSummary, calibrationEditPath, calibrationSummaryRows, summaryRowStep } from "./index";

const answers = (change: Partial<CalibrationAnswers> = {}): CalibrationAnswers => ({
  focus: ["training", "sleep"],
  week: {
    timezone: "Europe/Madrid",
    sleepWindow: { startLocalTime: "22:30", endLocalTime: "06:15", anchor: "wake_day" },
    heavyWorkdays: [5, 1],
    trainingDays: [2, 4],
  },
  contexts: ["work"],
  frictionNote: "  late emails ",
  checkIn: "night",
  tone: "direct",
  proactivity: "quiet",
  ...change,
});

describe("calibrationSummaryRows", () => {
  it("shows every answer in table order", () => {
    expect(calibrationSummaryRows(answers()).map((row) => [row.label, row.value])).toEqual([
      ["Focus", ["Sleep", "Training balance"]],
      ["Friction", ["Work-life balance", '"late emails"']],
      ["Sleep", "10:30 PM to 6:15 AM (7h 45m)"],
      ["Training", "Training T T"],
      ["Work", "Heavy M F"],
      ["Tone", "Quiet · Direct · Night"],
    ]);
  });

  it("falls back for a stored record that leaves everything unset", () => {
    const empty = answers({ focus: [], week: null, contexts: [], frictionNote: "   ", checkIn: null, tone: null, proactivity: null });
    expect(calibrationSummaryRows(empty).map((row) => row.value)).toEqual([
      "Personalized",
      "No recurring friction",
      "Sleep window not set",
      "No schedule",
      "No fixed schedule",
      "Nudge · Gentle · Evening",
    ]);
  });
});

describe("CalibrationSummary", () => {
  it("draws the panel without edit buttons for the save step", () => {
    render(<CalibrationSummary title="Personal plan" answers={answers()} />);
    const panel = screen.getByRole("region", { name: "Personal plan" });
    expect(within(panel).queryByRole("button")).toBeNull();
    expect(within(panel).getAllByRole("listitem").map((row) => row.textContent)).toContain(
      "Sleep10:30 PM to 6:15 AM (7h 45m)",
    );
  });

  it("gives the profile one edit button per row, each leading to its step in edit mode", async () => {
    const opened: string[] = [];
    const onEdit = vi.fn((row: { id: keyof typeof summaryRowStep }) => opened.push(calibrationEditPath(summaryRowStep[row.id])));
    render(<CalibrationSummary title="Personal info" answers={answers()} edit={{ onEdit }} />);
    for (const label of ["Focus", "Friction", "Sleep", "Training", "Work", "Tone"]) {
      await userEvent.click(screen.getByRole("button", { name: `Edit ${label}` }));
    }
    expect(opened).toEqual([
      "/onboarding?edit=1&step=focus",
      "/onboarding?edit=1&step=friction",
      "/onboarding?edit=1&step=context",
      "/onboarding?edit=1&step=context",
      "/onboarding?edit=1&step=context",
      "/onboarding?edit=1&step=style",
    ]);
  });

  it("names the edit buttons as the caller asks", () => {
    render(
      <CalibrationSummary
        title="Personal info"
        answers={answers()}
        edit={{ onEdit: () => undefined, label: (row) => `Change ${row.label.toLowerCase()}` }}
      />,
    );
    expect(screen.getByRole("button", { name: "Change tone" })).toBeInTheDocument();
  });
});
