import { useEffect, useState } from "react";

// What the coach is doing before the first words of a reply arrive.

export const THINKING_PHRASES = ["thinking", "reading your data", "connecting the dots", "pulling this together"];
export const PHRASE_MS = 2200;
export const SWAP_MS = 220;

export function ThinkingIndicator() {
  const [index, setIndex] = useState(0);
  const [shown, setShown] = useState(true);

  useEffect(() => {
    let swap: ReturnType<typeof setTimeout> | undefined;
    const timer = setInterval(() => {
      setShown(false);
      swap = setTimeout(() => {
        setIndex((current) => (current + 1) % THINKING_PHRASES.length);
        setShown(true);
      }, SWAP_MS);
    }, PHRASE_MS);
    return () => {
      clearInterval(timer);
      clearTimeout(swap);
    };
  }, []);

  return (
    <p className="coach-thinking" role="status">
      <span className={shown ? "coach-thinking-phrase" : "coach-thinking-phrase coach-thinking-leaving"}>
        {THINKING_PHRASES[index]}…
      </span>
    </p>
  );
}
