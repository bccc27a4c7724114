import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { logOut } from "../service/account";
import { getCalibration, type Calibration } from "../service/calibration";
import { ApiError } from "../service/client";
import {
  getWhatsAppLink,
  startWhatsAppLink,
  unlinkWhatsApp,
  verifyWhatsAppLink,
  type WhatsAppLink,
} from "../service/connectors";
import { calibration } from "../service/fixtures";
import ProfileView from "./ProfileView";

vi.mock("../service/calibration", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/calibration")>()),
  getCalibration: vi.fn(),
}));
vi.mock("../service/connectors", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/connectors")>()),
  getWhatsAppLink: vi.fn(),
  startWhatsAppLink: vi.fn(),
  verifyWhatsAppLink: vi.fn(),
  unlinkWhatsApp: vi.fn(),
}));
vi.mock("../service/account", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/account")>()),
  logOut: vi.fn(),
}));

const unlinked: WhatsAppLink = { status: "unlinked", phone: null, expiresAt: null, attemptsRemaining: null };
const pending: WhatsAppLink = { status: "pending", phone: "+15551234567", expiresAt: "2025-03-04T08:25:00Z", attemptsRemaining: 5 };
const verified: WhatsAppLink = { status: "verified", phone: "+15551234567", expiresAt: null, attemptsRemaining: null };

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((yes) => {
    resolve = yes;
  });
  return { promise, resolve };
}

function stubWindowWidth(width: number) {
  vi.stubGlobal(
    "matchMedia",
    vi.fn((query: string) => ({
      matches: width >= 768,
      media: query,
      addEventListener: () => undefined,
      removeEventListener: () => undefined,
    })),
  );
}

function Address() {
  const location = useLocation();
  return <p data-testid="address">{location.pathname + location.search}</p>;
}

function renderView() {
  const view = render(
    <MemoryRouter initialEntries={["/settings/profile"]}>
      <Routes>
        <Route path="/settings/profile" element={<ProfileView />} />
        <Route path="*" element={<Address />} />
      </Routes>
    </MemoryRouter>,
  );
  return { ...view, user: userEvent.setup({ delay: null }) };
}

const whatsApp = () => within(screen.getByRole("region", { name: "WhatsApp" }));

beforeEach(() => {
  stubWindowWidth(1180);
  vi.mocked(getCalibration).mockResolvedValue(calibration() as Calibration);
  vi.mocked(getWhatsAppLink).mockResolvedValue(unlinked);
});

afterEach(() => {
  vi.resetAllMocks();
  vi.unstubAllGlobals();
});

describe("Personal info", () => {
  it.each([
    ["Focus", "focus"],
    ["Friction", "friction"],
    ["Sleep", "context"],
    ["Training", "context"],
    ["Work", "context"],
    ["Tone", "style"],
  ])("'Edit %s' opens the calibration's %s step in edit mode", async (label, step) => {
    const { user } = renderView();
    expect(screen.getByRole("status", { name: "Loading" })).toBeInTheDocument();
    await user.click(await screen.findByRole("button", { name: `Edit ${label}` }));
    expect(screen.getByTestId("address")).toHaveTextContent(`/onboarding?edit=1&step=${step}`);
  });

  it("says so when the calibration cannot be read, and WhatsApp still works", async () => {
    vi.mocked(getCalibration).mockRejectedValue(new ApiError("GET", "/api/onboarding/calibration", 500, ""));
    const warnings = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    renderView();
    expect(await screen.findByText("Could not load your preferences right now.")).toBeInTheDocument();
    expect(warnings).toHaveBeenCalledWith("Failed to load calibration", expect.any(ApiError));
    expect(await whatsApp().findByRole("button", { name: "Send code" })).toBeInTheDocument();
  });
});

describe("WhatsApp card", () => {
  it("sends a code for a trimmed phone of at least seven characters", async () => {
    vi.mocked(startWhatsAppLink).mockResolvedValue(pending);
    const { user } = renderView();
    const card = whatsApp();
    const phone = await card.findByRole("textbox", { name: "Phone number in E.164 format" });
    await user.type(phone, "  +15551 ");
    expect(card.getByRole("button", { name: "Send code" })).toBeDisabled();
    await user.type(phone, "2");
    expect(card.getByRole("button", { name: "Send code" })).toBeEnabled();
    await user.type(phone, "234567{Enter}");
    expect(startWhatsAppLink).toHaveBeenCalledWith({ phone: "+15551 2234567" });
    expect(await card.findByText("+15551234567")).toBeInTheDocument();
    expect(card.getByText(/We sent a 6-digit code to/)).toHaveTextContent("We sent a 6-digit code to +15551234567.");
  });

  it("keeps only the digits of a pasted code and then cuts it to six", async () => {
    vi.mocked(getWhatsAppLink).mockResolvedValue(pending);
    const { user } = renderView();
    const card = whatsApp();
    const code = await card.findByRole("textbox", { name: "Verification code" });
    expect(card.getByRole("button", { name: "Resend" })).toBeEnabled();
    await user.click(code);
    await user.paste("12-34-56");
    expect(code).toHaveValue("123456");
    expect(card.getByRole("button", { name: "Verify" })).toBeEnabled();
    await user.clear(code);
    await user.type(code, "1a2 b3-4 5x");
    expect(code).toHaveValue("12345");
    expect(card.getByRole("button", { name: "Verify" })).toBeDisabled();
    await user.type(code, "67");
    expect(code).toHaveValue("123456");
  });

  it("shows a wrong code with the tries left and keeps the code for correcting", async () => {
    vi.mocked(getWhatsAppLink).mockResolvedValue(pending);
    vi.mocked(verifyWhatsAppLink).mockRejectedValue(
      new ApiError("POST", "/api/whatsapp/link/verify", 400, '{"error":"That code is not right.","attemptsRemaining":4}'),
    );
    const { user } = renderView();
    const card = whatsApp();
    await user.type(await card.findByRole("textbox", { name: "Verification code" }), "111111{Enter}");
    expect(await card.findByRole("alert")).toHaveTextContent("That code is not right. (4 attempts left)");
    expect(card.getByRole("textbox", { name: "Verification code" })).toHaveValue("111111");
  });

  it("marks all three pending buttons busy while one action runs, and sends once", async () => {
    vi.mocked(getWhatsAppLink).mockResolvedValue(pending);
    const reply = deferred<WhatsAppLink>();
    vi.mocked(verifyWhatsAppLink).mockReturnValue(reply.promise);
    const { user } = renderView();
    const card = whatsApp();
    await user.type(await card.findByRole("textbox", { name: "Verification code" }), "123456");
    await user.dblClick(card.getByRole("button", { name: "Verify" }));
    expect(card.getByRole("button", { name: "Verifying…" })).toBeDisabled();
    expect(card.getByRole("button", { name: "Resend" })).toBeDisabled();
    expect(card.getByRole("button", { name: "Use a different number" })).toBeDisabled();
    await act(async () => reply.resolve(verified));
    expect(verifyWhatsAppLink).toHaveBeenCalledTimes(1);
    expect(verifyWhatsAppLink).toHaveBeenCalledWith({ code: "123456" });
    expect(card.getByText(/Connected to/)).toHaveTextContent("Connected to +15551234567");
    expect(card.queryByText(/Twilio Sandbox/)).toBeNull();
  });

  it("disconnects to an empty unlinked form, and keeps everything when unlinking fails", async () => {
    vi.mocked(getWhatsAppLink).mockResolvedValue(verified);
    vi.mocked(unlinkWhatsApp)
      .mockRejectedValueOnce(new ApiError("DELETE", "/api/whatsapp/link", 503, "Service Unavailable"))
      .mockResolvedValueOnce(unlinked);
    const { user } = renderView();
    const card = whatsApp();
    await user.click(await card.findByRole("button", { name: "Disconnect" }));
    expect(await card.findByRole("alert")).toHaveTextContent("DELETE /api/whatsapp/link 503");
    expect(card.getByText(/Connected to/)).toBeInTheDocument();
    await user.click(card.getByRole("button", { name: "Disconnect" }));
    expect(await card.findByRole("textbox", { name: "Phone number in E.164 format" })).toHaveValue("");
    expect(card.queryByRole("alert")).toBeNull();
  });

  it("ignores answers that arrive after the view has gone", async () => {
    const link = deferred<WhatsAppLink>();
    vi.mocked(getWhatsAppLink).mockReturnValue(link.promise);
    const { unmount } = renderView();
    const signal = vi.mocked(getWhatsAppLink).mock.calls[0]?.[0];
    unmount();
    expect(signal?.aborted).toBe(true);
    const errors = vi.spyOn(console, "error");
    await act(async () => link.resolve(verified));
    expect(errors).not.toHaveBeenCalled();
  });
});

describe("Sign out", () => {
  it.each([
    [600, true],
    [700, true],
    [768, false],
  ])("at %i px is offered: %s", async (width, offered) => {
    stubWindowWidth(width);
    renderView();
    await whatsApp().findByRole("button", { name: "Send code" });
    expect(screen.queryByRole("button", { name: "Sign out" }) !== null).toBe(offered);
  });

  it("reads 'Signing out...' while it runs and shows a failure", async () => {
    stubWindowWidth(600);
    let fail!: (reason: unknown) => void;
    vi.mocked(logOut).mockReturnValue(new Promise((_, no) => (fail = no)));
    const { user } = renderView();
    await user.click(screen.getByRole("button", { name: "Sign out" }));
    expect(screen.getByRole("button", { name: "Signing out..." })).toBeDisabled();
    await act(async () => fail(new Error("POST /api/auth/logout 503")));
    expect(screen.getByText("POST /api/auth/logout 503")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Sign out" })).toBeEnabled();
  });
});
