import { useLayoutEffect, useRef, type FormEvent, type KeyboardEvent } from "react";

// The text area at the foot of the conversation: Enter sends, Shift+Enter breaks the line, and while a
// reply is read the one round button stops it.

const MAX_LINES = 6;
const FALLBACK_LINE_HEIGHT = 22;
const IME_KEY_CODE = 229;

type ComposerProps = {
  text: string;
  onTextChange: (text: string) => void;
  onSend: (text: string) => void;
  onStop: () => void;
  streaming: boolean;
};

/** True for an Enter that only confirms an input-method composition (WebKit ends the composition first). */
function confirmsComposition(event: KeyboardEvent): boolean {
  return event.nativeEvent.isComposing || event.keyCode === IME_KEY_CODE;
}

export function Composer({ text, onTextChange, onSend, onStop, streaming }: ComposerProps) {
  const field = useRef<HTMLTextAreaElement>(null);
  const blank = text.trim() === "";

  useLayoutEffect(() => {
    const area = field.current;
    if (!area) return;
    const style = getComputedStyle(area);
    const parsed = Number.parseFloat(style.lineHeight);
    const lineHeight = Number.isNaN(parsed) ? FALLBACK_LINE_HEIGHT : parsed;
    const padding = (Number.parseFloat(style.paddingTop) || 0) + (Number.parseFloat(style.paddingBottom) || 0);
    area.style.height = "auto";
    const tallest = lineHeight * MAX_LINES + padding;
    area.style.height = `${Math.min(area.scrollHeight, tallest)}px`;
    area.style.overflowY = area.scrollHeight > tallest ? "auto" : "hidden";
  }, [text]);

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (streaming) {
      onStop();
    } else if (!blank) {
      onSend(text);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || confirmsComposition(event)) return;
    event.preventDefault();
    if (!streaming && !blank) onSend(text);
  };

  return (
    <form className={text.includes("\n") ? "coach-composer coach-composer-tall" : "coach-composer"} onSubmit={submit}>
      <textarea
        ref={field}
        rows={1}
        value={text}
        placeholder="Ask your coach…"
        aria-label="Message"
        onChange={(event) => onTextChange(event.target.value)}
        onKeyDown={onKeyDown}
      />
      {streaming ? (
        <button type="submit" className="coach-composer-button" aria-label="Stop generating" title="Stop generating">
          <span className="coach-stop-square" aria-hidden="true" />
        </button>
      ) : (
        <button type="submit" className="coach-composer-button" aria-label="Send message" title="Send message" disabled={blank}>
          <span aria-hidden="true">↑</span>
        </button>
      )}
    </form>
  );
}
