import { useCallback, useEffect, useRef } from "react";

export type Run = {
  signal: AbortSignal;
  /** True while this run is the card's newest one and the view is still shown. */
  isCurrent: () => boolean;
};

// One card's loads and actions: each new run aborts and outdates the one before, leaving the view aborts
// the last, so only the newest result is ever applied.
export function useLatestRun(): () => Run {
  const latest = useRef<AbortController | null>(null);

  useEffect(
    () => () => {
      latest.current?.abort();
      latest.current = null;
    },
    [],
  );

  return useCallback(() => {
    latest.current?.abort();
    const controller = new AbortController();
    latest.current = controller;
    return { signal: controller.signal, isCurrent: () => latest.current === controller };
  }, []);
}
