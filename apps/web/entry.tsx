import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { OverlayScreen, readOverlayMode } from "./desktop/overlay";
import { AppRoot } from "./shell/AppRoot";

// Runs once per page load: an overlay window's page never turns into the app, nor the other way round.
export function mountPage(doc: Document, search: string): void {
  const rootElement = doc.getElementById("root");
  if (!rootElement) {
    throw new Error("root element not found");
  }
  const overlayMode = readOverlayMode(search);
  createRoot(rootElement).render(
    <StrictMode>{overlayMode ? <OverlayScreen mode={overlayMode} /> : <AppRoot />}</StrictMode>,
  );
}
