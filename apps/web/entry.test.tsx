import { act } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { mountPage } from "./entry";

// The app root reaches for the service as soon as it mounts; here only the choice of screen matters.
vi.mock("./shell/AppRoot", () => ({ AppRoot: () => <main data-app-root="" /> }));

describe("mountPage", () => {
  it("stops when the root element is missing", () => {
    const doc = document.implementation.createHTMLDocument("empty");
    expect(() => mountPage(doc, "")).toThrow("root element not found");
  });

  it.each([
    ["", null],
    ["?desktopOverlay=lock", "lock"],
    ["?desktopOverlay=focus", "focus"],
    ["?desktopOverlay=LOCK", null],
    ["?desktopOverlay=", null],
  ])("mounts into the root element for query %j", async (search, overlay) => {
    document.body.innerHTML = '<div id="root"></div>';
    await act(async () => mountPage(document, search));
    const root = document.getElementById("root");
    expect(root?.childElementCount).toBeGreaterThan(0);
    expect(root?.querySelector("[data-overlay-mode]")?.getAttribute("data-overlay-mode") ?? null).toBe(overlay);
    expect(root?.querySelector("[data-app-root]") !== null).toBe(overlay === null);
  });
});
