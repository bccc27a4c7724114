import { useSyncExternalStore } from "react";

const WIDE_QUERY = "(min-width: 768px)";

function wideQuery(): MediaQueryList | null {
  return typeof window !== "undefined" && typeof window.matchMedia === "function" ? window.matchMedia(WIDE_QUERY) : null;
}

function subscribe(onChange: () => void): () => void {
  const query = wideQuery();
  query?.addEventListener("change", onChange);
  return () => query?.removeEventListener("change", onChange);
}

// Without a window to measure, the wide arrangement is the one to draw.
function isWide(): boolean {
  return wideQuery()?.matches ?? true;
}

export function useWideLayout(): boolean {
  return useSyncExternalStore(subscribe, isWide, () => true);
}
