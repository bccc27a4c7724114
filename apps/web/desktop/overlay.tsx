import { closeCurrentWindow } from "./bridge";
import "./overlay.css";

export type OverlayMode = "lock" | "focus";

export function readOverlayMode(search: string): OverlayMode | null {
  const value = new URLSearchParams(search).get("desktopOverlay");
  return value === "lock" || value === "focus" ? value : null;
}

const LOCK_STEPS = ["Close the laptop", "Put the phone away", "Let the window pass"] as const;

// The close becomes hiding in the host, so the page stays loaded for the next request; a failed close
// leaves the screen as it is.
function dismissOverlay(): void {
  void closeCurrentWindow().catch(() => undefined);
}

interface IntroProps {
  screen: "lock-overlay" | "focus-overlay";
  label: string;
  heading: string;
  body: string;
}

// The emblem and the three lines of text that open both screens, in each screen's own look.
function OverlayIntro({ screen, label, heading, body }: IntroProps) {
  return (
    <>
      <div className={`${screen}__emblem`} aria-hidden="true">
        <span className={`${screen}__dot`} />
      </div>
      <p className={`${screen}__label`}>{label}</p>
      <h1 className={`${screen}__heading`}>{heading}</h1>
      <p className={`${screen}__body`}>{body}</p>
    </>
  );
}

function DismissButton({ label }: { label: string }) {
  return (
    <button type="button" className="overlay-button" onClick={dismissOverlay}>
      {label}
    </button>
  );
}

function LockScreen() {
  return (
    <main className="lock-overlay" data-overlay-mode="lock">
      <div className="lock-overlay__column">
        <OverlayIntro
          screen="lock-overlay"
          label="Kova sleep protection"
          heading="Step away now."
          body="You chose this while you were clear. Kova is holding the line for the next few minutes so sleep has a real chance."
        />
        <ol className="lock-overlay__steps">
          {LOCK_STEPS.map((step, index) => (
            <li key={step} className="lock-overlay__step">
              <span className="lock-overlay__step-number">{index + 1}</span>
              <span className="lock-overlay__step-text">{step}</span>
            </li>
          ))}
        </ol>
        <DismissButton label="Release for now" />
      </div>
    </main>
  );
}

function FocusScreen() {
  return (
    <main className="focus-overlay" data-overlay-mode="focus">
      <section className="focus-overlay__card">
        <OverlayIntro
          screen="focus-overlay"
          label="Kova protection"
          heading="Sleep protection is armed."
          body="You already made the decision while you were clear. This window is here to make the next few minutes easier to keep."
        />
        <div className="focus-overlay__action">
          <p className="focus-overlay__caption">Current action</p>
          <p className="focus-overlay__action-text">
            Step away from late screens and let the protection window do its job.
          </p>
        </div>
        <DismissButton label="I am moving" />
      </section>
    </main>
  );
}

export function OverlayScreen({ mode }: { mode: OverlayMode }) {
  return mode === "lock" ? <LockScreen /> : <FocusScreen />;
}
