import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { notifyDesktop, showFocusOverlay } from "../desktop/bridge";
import {
  announceGoalLoopsChanged,
  requestTonightProtection,
  updateAttempt,
  type InterventionAttempt,
  type TonightProtection,
} from "../service/goals";
import { logFailure } from "./logFailure";
import { clockOf } from "./tonight";

export type TonightBusy = "Arming" | "Skipping" | null;

type TonightCallbacks = {
  onArmed?: (protection: TonightProtection) => void;
  onSkipped?: (attempt: InterventionAttempt) => void;
};

export type TonightActions = {
  busy: TonightBusy;
  error: string | null;
  arm: () => void;
  skip: (attempt: InterventionAttempt) => void;
};

const ARM_FAILED = "I could not start tonight yet.";
const SKIP_FAILED = "I could not skip tonight yet.";

/**
 * Arming and skipping tonight, the same for the night loop and the Goals day card: one action at a time
 * (a double click sends once), success reported only once the service has answered, and nothing applied
 * after the owner has gone.
 */
export function useTonightActions(callbacks: TonightCallbacks): TonightActions {
  const [busy, setBusy] = useState<TonightBusy>(null);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);
  const latestCallbacks = useRef(callbacks);
  useLayoutEffect(() => {
    latestCallbacks.current = callbacks;
  });
  const controllers = useRef(new Set<AbortController>());

  useEffect(() => {
    const owned = controllers.current;
    return () => owned.forEach((controller) => controller.abort());
  }, []);

  const perform = useCallback(
    async <Result,>(
      word: Exclude<TonightBusy, null>,
      request: (signal: AbortSignal) => Promise<Result>,
      done: (result: Result) => void,
      failure: { warning: string; text: string },
    ) => {
      if (running.current) return;
      running.current = true;
      const controller = new AbortController();
      controllers.current.add(controller);
      setError(null);
      setBusy(word);
      try {
        const result = await request(controller.signal);
        if (controller.signal.aborted) return;
        done(result);
        announceGoalLoopsChanged();
      } catch {
        if (controller.signal.aborted) return;
        console.warn(failure.warning);
        setError(failure.text);
      } finally {
        controllers.current.delete(controller);
        running.current = false;
        if (!controller.signal.aborted) setBusy(null);
      }
    },
    [],
  );

  const arm = useCallback(() => {
    void perform(
      "Arming",
      (signal) => requestTonightProtection(signal),
      (protection) => {
        const { attempt } = protection;
        const window = `${clockOf(attempt.scheduledStartAt)}-${clockOf(attempt.scheduledEndAt)}`;
        // Neither is awaited: arming stands whatever the desktop makes of them.
        void logFailure(
          () => notifyDesktop("Sleep protection armed", `Kova will protect ${window} tonight.`),
          "Failed to send desktop notification",
        );
        void logFailure(showFocusOverlay, "Failed to show desktop focus overlay");
        latestCallbacks.current.onArmed?.(protection);
      },
      { warning: "Failed to run night loop", text: ARM_FAILED },
    );
  }, [perform]);

  const skip = useCallback(
    (attempt: InterventionAttempt) => {
      void perform(
        "Skipping",
        (signal) => updateAttempt(attempt.id, { status: "skipped" }, signal),
        (skipped) => latestCallbacks.current.onSkipped?.(skipped),
        { warning: "Failed to skip night loop", text: SKIP_FAILED },
      );
    },
    [perform],
  );

  return { busy, error, arm, skip };
}
