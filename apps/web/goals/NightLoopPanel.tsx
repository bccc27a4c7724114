import { Link } from "react-router";
import { classNames } from "../shell/kit";
import {
  armedLabel,
  isArmed,
  panelTargets,
  promptOf,
  reviewLabel,
  statusLabel,
  timelineOf,
} from "./nightLoopText";
import { windowLabel } from "./tonight";
import { useNightLoop } from "./useNightLoop";
import "./nightLoop.css";

type NightLoopPanelProps = {
  /** The wide layout is in force (a rail beside the page) rather than the narrow one (a bottom bar). */
  isDesktop: boolean;
  sidebarWidth: number;
};

const TITLE = "Sleep protection tonight";

function expandLabel(expanded: boolean, what: string): string {
  return `${expanded ? "Collapse" : "Expand"} ${what}`;
}

// Tonight's sleep protection, floating over every signed-in page: arm it, skip it, and see it arrive.
export function NightLoopPanel({ isDesktop }: NightLoopPanelProps) {
  const { state, expanded, setExpanded, now, actions } = useNightLoop();
  if (state.kind !== "ready" || state.quiet) return null;

  const { loop, attempt } = state;
  const windowText = windowLabel(loop, attempt);
  const status = statusLabel(attempt);
  const armed = isArmed(attempt);
  const toggle = () => setExpanded(!expanded);
  const armAction = armed ? (
    <span className="night-loop-armed">{armedLabel(attempt)}</span>
  ) : (
    <button type="button" className="night-loop-protect" disabled={actions.busy !== null} onClick={actions.arm}>
      {actions.busy === "Arming" ? "Arming" : "Protect tonight"}
    </button>
  );

  const details = expanded ? (
    <section className="night-loop-details" aria-label="Night loop details">
      <div className="night-loop-grabber" aria-hidden="true" />
      <header className="night-loop-details-head">
        <span className="night-loop-ring" aria-hidden="true">
          <MoonIcon />
        </span>
        <div className="night-loop-details-title">
          <p className="night-loop-title">{TITLE}</p>
          <p className="night-loop-subtitle">
            {status} · {windowText} · Browser protection
          </p>
        </div>
        <Link className="night-loop-tune" to="/goals">
          Tune
        </Link>
      </header>
      <hr className="night-loop-rule" />
      <p className="night-loop-prompt">{promptOf(attempt, windowText)}</p>
      <ol className="night-loop-timeline">
        {timelineOf(now, windowText, reviewLabel(attempt)).map((stop) => (
          <li key={stop.label} className="night-loop-stop">
            <span className="night-loop-stop-dot" aria-hidden="true" />
            <span className="night-loop-stop-label">{stop.label}</span>
            <span className="night-loop-stop-time">{stop.time}</span>
          </li>
        ))}
      </ol>
      <ul className="night-loop-targets" aria-label="Targets">
        {panelTargets(attempt).map((target) => (
          <li key={target} className="night-loop-target">
            {target}
          </li>
        ))}
      </ul>
      <div className="night-loop-actions">
        {armAction}
        {attempt ? (
          <button
            type="button"
            className="night-loop-skip"
            disabled={actions.busy !== null}
            onClick={() => actions.skip(attempt)}
          >
            {actions.busy === "Skipping" ? "Skipping" : "Skip"}
          </button>
        ) : null}
      </div>
      {actions.error ? (
        <p className="night-loop-error" role="alert">
          {actions.error}
        </p>
      ) : null}
    </section>
  ) : null;

  const bar = (
    <section className="night-loop-bar" aria-label={TITLE}>
      <button
        type="button"
        className="night-loop-dot-toggle"
        aria-label={expandLabel(expanded, "night loop")}
        aria-expanded={expanded}
        onClick={toggle}
      >
        <span className="night-loop-dot" aria-hidden="true" />
      </button>
      <button type="button" className="night-loop-text-toggle" onClick={toggle}>
        <span className="night-loop-title">{TITLE}</span>
        <span className="night-loop-summary">
          {status} · {windowText}
        </span>
      </button>
      {armAction}
      {isDesktop ? (
        <button
          type="button"
          className={classNames("night-loop-chevron", expanded && "night-loop-chevron-open")}
          aria-label={expandLabel(expanded, "night loop details")}
          aria-expanded={expanded}
          onClick={toggle}
        >
          <ChevronIcon />
        </button>
      ) : null}
    </section>
  );

  return (
    <>
      <div className={classNames("night-loop", isDesktop ? "night-loop-wide" : "night-loop-narrow")}>
        {isDesktop ? bar : details}
        {isDesktop ? details : bar}
      </div>
      {/* On narrow pages the bar floats above the bottom bar: the page's end is kept clear of it. */}
      {isDesktop ? null : <div className="night-loop-reserve" aria-hidden="true" />}
    </>
  );
}

function MoonIcon() {
  return (
    <svg width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.8">
      <path d="M20 14.5A8 8 0 0 1 9.5 4a8 8 0 1 0 10.5 10.5Z" strokeLinejoin="round" />
    </svg>
  );
}

function ChevronIcon() {
  return (
    <svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2">
      <path d="m6 9 6 6 6-6" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}
