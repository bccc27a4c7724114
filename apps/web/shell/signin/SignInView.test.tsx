import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { logIn, signUp } from "../../service/account";
import { ApiError } from "../../service/client";
import { SignInView } from "./SignInView";

vi.mock("../../service/account", () => ({ logIn: vi.fn(), signUp: vi.fn() }));

afterEach(() => {
  vi.resetAllMocks();
});

function renderView() {
  render(
    <MemoryRouter initialEntries={["/login"]}>
      <SignInView />
    </MemoryRouter>,
  );
  return userEvent.setup();
}

describe("SignInView", () => {
  it.each([
    ["", "12345678", false],
    ["   ", "12345678", false],
    ["a@b.co", "1234567", false],
    ["a@b.co", "12345678", true],
  ])("enables the button for e-mail %j and password %j: %s", async (email, password, enabled) => {
    const typist = renderView();
    if (email) await typist.type(screen.getByLabelText("Email"), email);
    await typist.type(screen.getByLabelText("Password"), password);
    expect(screen.getByRole("button", { name: "Sign in" }).hasAttribute("disabled")).toBe(!enabled);
  });

  it("shows each mode's texts and completion hint", async () => {
    const typist = renderView();
    expect(screen.getByText("◇ Session required")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Sign back in." })).toBeInTheDocument();
    expect(screen.getByLabelText("Password")).toHaveAttribute("autocomplete", "current-password");
    expect(screen.getByLabelText("Email")).toHaveAttribute("autocomplete", "email");
    expect(screen.getByText(/Need a local account\?/)).toHaveTextContent("Need a local account? Create one");
    await typist.click(screen.getByRole("button", { name: "Create one" }));
    expect(screen.getByRole("heading", { name: "Create an account." })).toBeInTheDocument();
    expect(screen.getByText("Create a lightweight account to keep this calibration and app session.")).toBeVisible();
    expect(screen.getByLabelText("Password")).toHaveAttribute("autocomplete", "new-password");
    expect(screen.getByRole("button", { name: "Create account" })).toBeInTheDocument();
    expect(screen.getByText(/Already have an account\?/)).toHaveTextContent("Already have an account? Sign in");
  });

  it("shows the service's refusal, keeps the fields, and clears the error on switching mode", async () => {
    vi.mocked(signUp).mockRejectedValue(
      new ApiError("POST", "/api/auth/signup", 409, '{"error":"An account with this email already exists."}'),
    );
    const typist = renderView();
    await typist.click(screen.getByRole("button", { name: "Create one" }));
    await typist.type(screen.getByLabelText("Email"), "mara@example.com");
    await typist.type(screen.getByLabelText("Password"), "correct horse");
    await typist.click(screen.getByRole("button", { name: "Create account" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("An account with this email already exists.");
    expect(screen.getByRole("heading", { name: "Create an account." })).toBeInTheDocument();
    await typist.click(screen.getByRole("button", { name: "Sign in" }));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(screen.getByLabelText("Email")).toHaveValue("mara@example.com");
    expect(screen.getByLabelText("Password")).toHaveValue("correct horse");
  });

  it("says so when the reply carries no user", async () => {
    vi.mocked(logIn).mockResolvedValue({ user: null });
    const typist = renderView();
    await typist.type(screen.getByLabelText("Email"), "mara@example.com");
    await typist.type(screen.getByLabelText("Password"), "correct horse{Enter}");
    expect(await screen.findByRole("alert")).toHaveTextContent("No user returned after authentication.");
  });

  it("reads Checking... and stays disabled while the request runs", async () => {
    let finish!: (value: { user: null }) => void;
    vi.mocked(logIn).mockReturnValue(new Promise((resolve) => (finish = resolve)));
    const typist = renderView();
    await typist.type(screen.getByLabelText("Email"), "mara@example.com");
    await typist.type(screen.getByLabelText("Password"), "correct horse{Enter}");
    expect(screen.getByRole("button", { name: "Checking..." })).toBeDisabled();
    await act(async () => finish({ user: null }));
    expect(screen.getByRole("button", { name: "Sign in" })).toBeEnabled();
  });
});
