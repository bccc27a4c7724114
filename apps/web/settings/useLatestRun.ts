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

/**
 * A card's load: reads its state under a new run and applies it only while that run is the newest. A load
 * without the run's signal is not cut off by a newer run; its late answer is simply dropped.
 */
export function useLatestLoad<State>(
  beginRun: () => Run,
  read: (signal: AbortSignal | undefined) => Promise<State>,
  apply: (state: State) => void,
): (withSignal: boolean) => void {
  return useCallback(
    (withSignal: boolean) => {
      const run = beginRun();
      void read(withSignal ? run.signal : undefined).then((next) => {
        if (run.isCurrent()) apply(next);
      });
    },
    [beginRun, read, apply],
  );
}
