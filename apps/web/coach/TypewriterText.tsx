import type { ElementType } from "react";
import { useTypewriter } from "./useTypewriter";

// Readers get the whole text at once; the typing is for the eyes only.
export function TypewriterText({ text, startDelayMs, as: Tag = "span", className }: { text: string; startDelayMs: number; as?: ElementType; className?: string }) {
  const shown = useTypewriter(text, startDelayMs);
  const done = shown >= text.length;
  return (
    <Tag className={className}>
      <span className="visually-hidden">{text}</span>
      <span aria-hidden="true">{text.slice(0, shown)}</span>
      <span className={done ? "coach-caret coach-caret-done" : "coach-caret"} aria-hidden="true">
        ▍
      </span>
    </Tag>
  );
}
