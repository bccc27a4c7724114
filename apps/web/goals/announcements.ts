import { notifyDesktop, showFocusOverlay, showLockOverlay } from "../desktop/bridge";
import type { InterventionAttempt } from "../service/goals";
import { logFailure } from "./logFailure";
import { clockOf } from "./tonight";

// What the desktop has been told about tonight. Kept for the whole page, not per panel, so that a panel
// mounted again (after a visit to onboarding) does not announce the same attempt twice.
let lastAnnounced: string | null = null;

/**
 * Tells the desktop about tonight's attempt once per attempt and status: "soon" when scheduled, "live" and
 * the overlay of its action level when running. Returns true when protection has just gone live. With no
 * open attempt the memory is cleared, so an attempt re-armed under the same id is announced again.
 */
export function announceTonight(attempt: InterventionAttempt | null): boolean {
  if (attempt === null) {
    lastAnnounced = null;
    return false;
  }
  const key = `${attempt.id}:${attempt.status}`;
  if (key === lastAnnounced) return false;
  lastAnnounced = key;
  const start = clockOf(attempt.scheduledStartAt);
  const end = clockOf(attempt.scheduledEndAt);
  if (attempt.status === "scheduled") {
    void logFailure(
      () => notifyDesktop("Sleep protection soon", `Kova starts protecting ${start}-${end}.`),
      "Failed to send scheduled notification",
    );
    return false;
  }
  if (attempt.status !== "running") return false;
  const showOverlay = attempt.actionLevel === "block" ? showLockOverlay : showFocusOverlay;
  void (async () => {
    await logFailure(
      () => notifyDesktop("Sleep protection is live", `Kova is protecting this window until ${end}.`),
      "Failed to send running notification",
    );
    await logFailure(showOverlay, "Failed to show protection overlay");
  })();
  return true;
}
