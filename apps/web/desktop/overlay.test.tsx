import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { OverlayScreen } from "./overlay";

afterEach(() => {
  delete window.__kovaHost;
});

describe("overlay screens", () => {
  it("shows the lock screen's texts and steps", () => {
    render(<OverlayScreen mode="lock" />);
    expect(screen.getByText("Kova sleep protection")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Step away now." })).toBeInTheDocument();
    expect(
      screen.getByText(
        "You chose this while you were clear. Kova is holding the line for the next few minutes so sleep has a real chance.",
      ),
    ).toBeInTheDocument();
    const steps = screen.getAllByRole("listitem").map((item) => item.textContent);
    expect(steps).toEqual(["1Close the laptop", "2Put the phone away", "3Let the window pass"]);
    expect(screen.getByRole("button", { name: "Release for now" })).toBeInTheDocument();
  });

  it("shows the focus screen's texts", () => {
    render(<OverlayScreen mode="focus" />);
    expect(screen.getByText("Kova protection")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Sleep protection is armed." })).toBeInTheDocument();
    expect(
      screen.getByText(
        "You already made the decision while you were clear. This window is here to make the next few minutes easier to keep.",
      ),
    ).toBeInTheDocument();
    expect(screen.getByText("Current action")).toBeInTheDocument();
    expect(
      screen.getByText("Step away from late screens and let the protection window do its job."),
    ).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "I am moving" })).toBeInTheDocument();
  });

  it.each([
    ["lock", "Release for now"],
    ["focus", "I am moving"],
  ] as const)("the %s screen's button asks the host to close its window", async (mode, label) => {
    const invoke = vi.fn(async () => null);
    window.__kovaHost = { invoke };
    render(<OverlayScreen mode={mode} />);
    await userEvent.click(screen.getByRole("button", { name: label }));
    await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith("window.close", {}));
  });

  it("leaves the screen unchanged when the close fails or there is no host", async () => {
    window.__kovaHost = { invoke: vi.fn(async () => Promise.reject(new Error("refused"))) };
    render(<OverlayScreen mode="lock" />);
    await userEvent.click(screen.getByRole("button", { name: "Release for now" }));
    delete window.__kovaHost;
    await userEvent.click(screen.getByRole("button", { name: "Release for now" }));
    expect(screen.getByRole("heading", { name: "Step away now." })).toBeInTheDocument();
  });
});
