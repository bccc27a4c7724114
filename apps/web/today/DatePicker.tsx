import { useRef } from "react";
import { formatLongDate, parseDateKey } from "../shell/dates";

/** The selected day as a pill; an invisible native date field over it does the choosing. */
export function DatePicker({ value, onChange }: { value: string; onChange: (date: string) => void }) {
  const field = useRef<HTMLInputElement>(null);
  const day = parseDateKey(value);

  const openPicker = () => {
    const input = field.current;
    if (!input) return;
    try {
      if (typeof input.showPicker === "function") {
        input.showPicker();
        return;
      }
    } catch {
      // Some engines refuse to open the picker from script; the focused field still takes typing.
    }
    input.focus();
  };

  return (
    <div className="today-date-pill">
      <span className="today-date-pill-text">{day ? formatLongDate(day, " · ").toUpperCase() : value}</span>
      <input
        ref={field}
        className="today-date-field"
        type="date"
        aria-label="Select date"
        value={value}
        onClick={openPicker}
        onChange={(event) => onChange(event.target.value)}
      />
    </div>
  );
}
