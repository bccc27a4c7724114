import type { KeyboardEvent } from "react";
import { AXIS_LENGTH, AXIS_STEP, twelveHourText, type AxisWindow } from "./sleepAxis";

// Two handles on the noon-to-noon axis; each stays at least one step clear of the other.

const axisLabels = [
  { at: 0, text: "12 PM" },
  { at: 360, text: "6 PM" },
  { at: 720, text: "12 AM" },
  { at: 1080, text: "6 AM" },
  { at: 1440, text: "12 PM" },
];

const KEY_STEPS: Record<string, number> = {
  ArrowLeft: -AXIS_STEP,
  ArrowDown: -AXIS_STEP,
  ArrowRight: AXIS_STEP,
  ArrowUp: AXIS_STEP,
  PageDown: -60,
  PageUp: 60,
  Home: -AXIS_LENGTH,
  End: AXIS_LENGTH,
};

/** The window with one handle moved to `to`, kept on the axis and one step clear of the other handle. */
export function moveHandle(window: AxisWindow, handle: "start" | "end", to: number): AxisWindow {
  if (handle === "start") {
    return { ...window, start: Math.min(Math.max(to, 0), window.end - AXIS_STEP) };
  }
  return { ...window, end: Math.max(Math.min(to, AXIS_LENGTH), window.start + AXIS_STEP) };
}

/** A stored window as the slider can show it: both ends on the axis, in order. */
export function windowOnSlider({ start, end }: AxisWindow): AxisWindow {
  const shownStart = Math.min(start, AXIS_LENGTH - AXIS_STEP);
  return { start: shownStart, end: Math.max(Math.min(end, AXIS_LENGTH), shownStart + AXIS_STEP) };
}

export function SleepSlider({ value, onChange }: { value: AxisWindow; onChange: (window: AxisWindow) => void }) {
  const shown = windowOnSlider(value);
  const percent = (axis: number) => `${(axis / AXIS_LENGTH) * 100}%`;

  function move(handle: "start" | "end", to: number) {
    const next = moveHandle(shown, handle, to);
    if (next.start !== shown.start || next.end !== shown.end) onChange(next);
  }

  function onKey(handle: "start" | "end", event: KeyboardEvent<HTMLInputElement>) {
    const step = KEY_STEPS[event.key];
    if (step === undefined) return;
    // Our own steps, so that both handles keep their distance the same way for keys and pointer.
    event.preventDefault();
    move(handle, shown[handle] + step);
  }

  return (
    <div className="sleep-slider">
      <div className="sleep-slider-rail">
        <div className="sleep-slider-track" />
        <div className="sleep-slider-fill" style={{ left: percent(shown.start), width: percent(shown.end - shown.start) }} />
        {(["start", "end"] as const).map((handle) => (
          <input
            key={handle}
            type="range"
            className={`sleep-slider-handle is-${handle}`}
            aria-label={handle === "start" ? "Bedtime" : "Wake time"}
            aria-valuetext={twelveHourText(shown[handle])}
            min={0}
            max={AXIS_LENGTH}
            step={AXIS_STEP}
            value={shown[handle]}
            onChange={(event) => move(handle, Number(event.target.value))}
            onKeyDown={(event) => onKey(handle, event)}
          />
        ))}
      </div>
      <div className="sleep-slider-labels" aria-hidden="true">
        {axisLabels.map((label) => (
          <span key={label.at} style={{ left: percent(label.at) }}>
            {label.text}
          </span>
        ))}
      </div>
    </div>
  );
}
