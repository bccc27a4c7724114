import { useEffect, useState } from "react";

export const TYPE_STEP_MS = 38;

/** How many characters of `text` show: none until `startDelayMs`, then one more every 38 ms. */
export function useTypewriter(text: string, startDelayMs: number): number {
  const [typed, setTyped] = useState({ text, shown: 0 });

  useEffect(() => {
    let step: ReturnType<typeof setInterval> | undefined;
    let shown = 0;
    const start = setTimeout(() => {
      step = setInterval(() => {
        shown += 1;
        setTyped({ text, shown });
        if (shown >= text.length) clearInterval(step);
      }, TYPE_STEP_MS);
    }, startDelayMs);
    return () => {
      clearTimeout(start);
      clearInterval(step);
    };
  }, [text, startDelayMs]);

  // A changed text starts again from nothing.
  return typed.text === text ? typed.shown : 0;
}
