export type OverlayMode = "lock" | "focus";

export function readOverlayMode(search: string): OverlayMode | null {
  const value = new URLSearchParams(search).get("desktopOverlay");
  return value === "lock" || value === "focus" ? value : null;
}

// Placeholder until the overlay screens land.
export function OverlayScreen({ mode }: { mode: OverlayMode }) {
  return <main data-overlay-mode={mode} />;
}
