import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { User } from "../../service/account";
import { makeUser } from "../fixtures";
import { usePageContext } from "../pageContext";
import { Layout } from "./Layout";
import type { NightLoopPlacement } from "./NightLoopSlot";

vi.mock("../../service/account", () => ({ logOut: vi.fn() }));

// A media query list whose width can be moved across the wide breakpoint.
function stubWindowWidth(width: number) {
  const listeners = new Set<() => void>();
  let current = width;
  vi.stubGlobal(
    "matchMedia",
    vi.fn((query: string) => ({
      get matches() {
        return current >= 768;
      },
      media: query,
      addEventListener: (_type: string, listener: () => void) => listeners.add(listener),
      removeEventListener: (_type: string, listener: () => void) => listeners.delete(listener),
    })),
  );
  return (next: number) => {
    current = next;
    act(() => listeners.forEach((listener) => listener()));
  };
}

function PageShowingUser() {
  const { authUser } = usePageContext();
  return <h1>Page for {authUser?.email ?? "nobody"}</h1>;
}

function renderLayout(user: User, nightLoop = vi.fn((_placement: NightLoopPlacement) => null)) {
  render(
    <MemoryRouter initialEntries={["/coach"]}>
      <Routes>
        <Route element={<Layout user={user} nightLoop={nightLoop} />}>
          {["/coach", "/goals", "/today", "/settings/profile", "/settings/connectors"].map((path) => (
            <Route key={path} path={path} element={<PageShowingUser />} />
          ))}
        </Route>
      </Routes>
    </MemoryRouter>,
  );
  return { nightLoop, typist: userEvent.setup() };
}

function lastPlacement(nightLoop: ReturnType<typeof vi.fn>) {
  return nightLoop.mock.calls.at(-1)?.[0];
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetAllMocks();
});

describe("Layout", () => {
  it("hands the signed-in user to the page and keeps pages outside it at null", () => {
    stubWindowWidth(1180);
    renderLayout(makeUser({ email: "kit@example.com" }));
    expect(screen.getByRole("heading", { name: "Page for kit@example.com" })).toBeInTheDocument();
    render(<PageShowingUser />);
    expect(screen.getByRole("heading", { name: "Page for nobody" })).toBeInTheDocument();
  });

  it.each([
    [767, ["Coach", "Goals", "Today", "Profile"], { isDesktop: false, sidebarWidth: 0 }],
    [768, ["Coach", "Goals", "Today"], { isDesktop: true, sidebarWidth: 232 }],
  ])("at %i px shows the items %j", (width, labels, placement) => {
    stubWindowWidth(width);
    const { nightLoop } = renderLayout(makeUser());
    const navigation = screen.getByRole("navigation", { name: "Primary" });
    expect(within(navigation).getAllByRole("link").map((link) => link.textContent)).toEqual(labels);
    expect(within(navigation).getByRole("link", { name: "Coach" })).toHaveAttribute("aria-current", "page");
    expect(lastPlacement(nightLoop)).toEqual(placement);
  });

  it("switches arrangement as soon as the window crosses 768 px", () => {
    const resize = stubWindowWidth(1180);
    renderLayout(makeUser());
    expect(screen.getByRole("button", { name: "Collapse navigation" })).toBeInTheDocument();
    resize(600);
    expect(screen.queryByRole("button", { name: "Collapse navigation" })).not.toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Profile" })).toBeInTheDocument();
  });

  it("collapses the rail to 64 px, tells the night-loop panel, and keeps the state across pages", async () => {
    stubWindowWidth(1180);
    const { nightLoop, typist } = renderLayout(makeUser());
    await typist.click(screen.getByRole("button", { name: "Collapse navigation" }));
    const expand = screen.getByRole("button", { name: "Expand navigation" });
    expect(expand).toHaveAttribute("title", "Expand");
    expect(lastPlacement(nightLoop)).toEqual({ isDesktop: true, sidebarWidth: 64 });
    expect(document.querySelector(".layout-wide")).toHaveStyle({ gridTemplateColumns: "64px minmax(0, 1fr)" });
    await typist.click(screen.getByRole("link", { name: "Goals" }));
    expect(screen.getByRole("link", { name: "Goals" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByRole("button", { name: "Expand navigation" })).toBeInTheDocument();
  });
});

describe("Account menu", () => {
  it.each([
    [null, "You", "Y"],
    ["mara", "mara", "M"],
  ])("names a user with username %j as %j with the avatar letter %j", async (username, name, letter) => {
    stubWindowWidth(1180);
    const { typist } = renderLayout(makeUser({ username }));
    const button = screen.getByRole("button", { name: new RegExp(`^${name}`) });
    expect(button).toHaveAttribute("title", name);
    expect(button.querySelector(".account-avatar")).toHaveTextContent(letter);
    expect(button).toHaveAttribute("aria-haspopup", "menu");
    expect(button).toHaveAttribute("aria-expanded", "false");
    await typist.click(button);
    expect(button).toHaveAttribute("aria-expanded", "true");
    expect(within(screen.getByRole("menu", { name: "Account menu" })).getByText(name)).toBeInTheDocument();
  });

  it("stays open when pressed inside and closes on the button, outside, and on a link", async () => {
    stubWindowWidth(1180);
    const { typist } = renderLayout(makeUser());
    const button = screen.getByRole("button", { name: /^Mara/ });
    await typist.click(button);
    fireEvent.mouseDown(screen.getByRole("menu"));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    await typist.click(button);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    await typist.click(button);
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    await typist.click(button);
    await typist.click(screen.getByRole("menuitem", { name: "Connectors" }));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(screen.getByRole("heading", { name: /Page for/ })).toBeInTheDocument();
    await typist.click(button);
    expect(screen.getByRole("menuitem", { name: "Connectors" })).toHaveAttribute("aria-current", "page");
  });

  it("works from the keyboard: opens on Enter, moves with arrows, closes on Escape back to the button", async () => {
    stubWindowWidth(1180);
    const { typist } = renderLayout(makeUser());
    const button = screen.getByRole("button", { name: /^Mara/ });
    button.focus();
    await typist.keyboard("{Enter}");
    expect(screen.getByRole("menuitem", { name: "Profile" })).toHaveFocus();
    await typist.keyboard("{ArrowDown}");
    expect(screen.getByRole("menuitem", { name: "Connectors" })).toHaveFocus();
    await typist.keyboard("{ArrowUp}{ArrowUp}");
    expect(screen.getByRole("menuitem", { name: "Log out" })).toHaveFocus();
    await typist.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(button).toHaveFocus();
  });
});
