import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { updateProfile } from "../service/account";
import { ApiError } from "../service/client";
import { NamePrompt } from "./NamePrompt";

vi.mock("../service/account", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/account")>()),
  updateProfile: vi.fn(),
}));

afterEach(() => {
  vi.useRealTimers();
  vi.resetAllMocks();
});

const typed = (container: HTMLElement, index: number) =>
  container.querySelectorAll("h1, p.coach-name-question")[index]!.querySelector('[aria-hidden="true"]')!.textContent;

describe("NamePrompt", () => {
  it("types the greeting from 250 ms and the question from 1500 ms, one character per 38 ms", () => {
    vi.useFakeTimers();
    const { container } = render(<NamePrompt />);
    expect(screen.getByRole("heading", { name: "Hi, I'm Kova." })).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(250 + 38 * 3));
    expect(typed(container, 0)).toBe("Hi,");
    act(() => vi.advanceTimersByTime(38 * 9));
    expect(typed(container, 0)).toBe("Hi, I'm Kova");
    act(() => vi.advanceTimersByTime(38));
    expect(typed(container, 0)).toBe("Hi, I'm Kova.");
    expect(container.querySelector("h1 .coach-caret-done")).not.toBeNull();
    expect(typed(container, 1)).toBe("");
    act(() => vi.advanceTimersByTime(1500 + 38 * 4 - (250 + 38 * 13)));
    expect(typed(container, 1)).toBe("What");
  });

  it.each([
    ["", false],
    ["    ", false],
    ["Mara", true],
    ["x".repeat(40), true],
  ])("Continue for %j is enabled: %s", (name, enabled) => {
    render(<NamePrompt />);
    fireEvent.change(screen.getByRole("textbox", { name: "What Kova should call you" }), { target: { value: name } });
    expect(screen.getByRole("button", { name: /Continue/ }).hasAttribute("disabled")).toBe(!enabled);
  });

  it("limits the field to 40 UTF-16 units", () => {
    render(<NamePrompt />);
    expect(screen.getByRole("textbox", { name: "What Kova should call you" })).toHaveAttribute("maxLength", "40");
  });

  it.each([
    [new ApiError("PATCH", "/api/auth/me", 400, '{"error":"bad"}'), "PATCH /api/auth/me 400"],
    [new TypeError("Failed to fetch"), "Could not save your name. Try again."],
  ])("a failed save shows %s as %j and keeps the name", async (failure, text) => {
    vi.mocked(updateProfile).mockRejectedValue(failure);
    render(<NamePrompt />);
    const field = screen.getByRole("textbox", { name: "What Kova should call you" });
    fireEvent.change(field, { target: { value: "  Mara " } });
    fireEvent.submit(field.closest("form")!);
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(field).toHaveValue("  Mara ");
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(updateProfile).toHaveBeenCalledWith({ username: "Mara" });
  });

  it("saves once however often it is submitted while saving", async () => {
    vi.mocked(updateProfile).mockReturnValue(new Promise(() => undefined));
    render(<NamePrompt />);
    const field = screen.getByRole("textbox", { name: "What Kova should call you" });
    fireEvent.change(field, { target: { value: "Mara" } });
    fireEvent.submit(field.closest("form")!);
    fireEvent.submit(field.closest("form")!);
    expect(await screen.findByRole("button", { name: /Saving…/ })).toBeDisabled();
    expect(updateProfile).toHaveBeenCalledTimes(1);
  });
});
