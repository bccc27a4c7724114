import { useId, useState, type KeyboardEvent } from "react";
import type { ToolDisplay, ToolMetric, TrendPoint } from "../service/chat";
import { barFill, signalRows, type SignalRow, type SignalValue } from "./signalRows";
import { TrendChart } from "./TrendChart";

// A Garmin card under a reply: a one-line toggle, and when open the heading, the note, the trend and
// the grouped signal rows.

const KIND_TAG = { garmin_day: "Day read", garmin_recovery: "Recovery read" } as const;

function HelpTip({ metric }: { metric: ToolMetric }) {
  const [open, setOpen] = useState(false);
  const tipId = useId();
  const close = (event: KeyboardEvent) => {
    if (event.key === "Escape" && open) {
      event.stopPropagation();
      setOpen(false);
    }
  };
  return (
    <span className="coach-help" onMouseEnter={() => setOpen(true)} onMouseLeave={() => setOpen(false)}>
      <button
        type="button"
        className="coach-help-button"
        aria-label={`${metric.label}: ${metric.description}`}
        aria-describedby={open ? tipId : undefined}
        onFocus={() => setOpen(true)}
        onBlur={() => setOpen(false)}
        onKeyDown={close}
      >
        ?
      </button>
      {open ? (
        <span role="tooltip" id={tipId} className="coach-help-tip">
          {metric.description}
        </span>
      ) : null}
    </span>
  );
}

function ValueLabel({ value, className }: { value: SignalValue; className: string }) {
  if (value.label === "") return null;
  return (
    <span className={className}>
      {value.label}
      {value.metric.description ? <HelpTip metric={value.metric} /> : null}
    </span>
  );
}

function SignalRowView({ row }: { row: SignalRow }) {
  return (
    <div className={`coach-signal-row tone-${row.tone}`} data-testid="signal-row">
      <span className="coach-signal-label">{row.label}</span>
      <div className="coach-signal-values">
        <div className="coach-signal-line">
          <span className="coach-signal-primary">
            <ValueLabel value={row.primary} className="coach-signal-primary-label" />
            <span className="coach-signal-primary-text">{row.primary.text}</span>
          </span>
          {row.secondary.map((value) => (
            <span key={value.metric.label} className="coach-signal-secondary">
              <ValueLabel value={value} className="coach-signal-secondary-label" />
              <span>{value.text}</span>
            </span>
          ))}
        </div>
        {row.level !== null ? (
          <div className="coach-signal-bar">
            <div className="coach-signal-fill" style={{ width: `${barFill(row.level)}%` }} />
          </div>
        ) : null}
      </div>
    </div>
  );
}

function highlighted(points: TrendPoint[]): TrendPoint {
  return points.find((point) => point.isTarget) ?? points[points.length - 1]!;
}

export function ToolCard({ display }: { display: ToolDisplay }) {
  const [open, setOpen] = useState(false);
  const panelId = useId();
  const rows = signalRows(display);
  const warning = display.warning !== null && display.warning !== "" ? display.warning : null;
  const focus = display.trend ? highlighted(display.trend.points) : null;
  return (
    <section className="coach-tool-card" aria-label={`${display.source} data for ${display.title}`}>
      <button
        type="button"
        className="coach-tool-toggle"
        aria-expanded={open}
        aria-controls={panelId}
        onClick={() => setOpen((value) => !value)}
      >
        <span className="coach-tool-toggle-source">Garmin data</span>
        <span className="coach-tool-toggle-title">{display.title}</span>
        <span className="coach-tool-toggle-count">{display.metrics.length} signals</span>
        {warning ? <span className="coach-tool-note-tag">note</span> : null}
        <span className={open ? "coach-chevron coach-chevron-open" : "coach-chevron"} aria-hidden="true">
          ⌄
        </span>
      </button>
      {open ? (
        <div className="coach-tool-panel" id={panelId}>
          <div className="coach-tool-heading">
            <div>
              <span className="coach-tool-source">{display.source}</span>
              <p className="coach-tool-title">
                {display.title} <span className="coach-tool-subtitle">{display.subtitle}</span>
              </p>
            </div>
            <span className="coach-tool-kind">{KIND_TAG[display.kind]}</span>
          </div>
          {warning ? (
            <div className="coach-tool-warning">
              <span className="coach-tool-warning-caption">Note</span>
              <span>{warning}</span>
            </div>
          ) : null}
          {display.trend && focus ? (
            <div className="coach-trend">
              <div className="coach-trend-text">
                <span className="coach-trend-caption">7-day view</span>
                <span className="coach-trend-label">{display.trend.label}</span>
                <span className="coach-trend-focus">
                  {focus.label}: {focus.value}
                </span>
              </div>
              <TrendChart trend={display.trend} />
            </div>
          ) : null}
          {rows.map((row) => (
            <SignalRowView key={row.label} row={row} />
          ))}
        </div>
      ) : null}
    </section>
  );
}
