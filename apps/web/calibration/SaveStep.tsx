import { useEffect, useId, useRef, useState, type FormEvent } from "react";
import { Link } from "react-router";
import { CalibrationSummary } from "./CalibrationSummary";
import { saveAndStart } from "./saveSequence";
import { StepFrame } from "./StepFrame";
import type { CalibrationFlow } from "./useCalibrationFlow";
import { getSession, signUp, type User } from "../service/account";
import { activateCalibration, completeOnboarding } from "../service/calibration";
import { announceAuthChanged } from "../service/client";
import { Spinner } from "../shell/kit";

const MIN_PASSWORD_LENGTH = 8;

function useSessionCheck(): { checking: boolean; user: User | null; remember: (user: User | null) => void } {
  const [checking, setChecking] = useState(true);
  const [user, remember] = useState<User | null>(null);
  useEffect(() => {
    const controller = new AbortController();
    getSession(controller.signal)
      .then((envelope) => {
        if (!controller.signal.aborted) remember(envelope.user);
      })
      .catch(() => undefined)
      .finally(() => {
        if (!controller.signal.aborted) setChecking(false);
      });
    return () => controller.abort();
  }, []);
  return { checking, user, remember };
}

function SaveForm({ flow }: { flow: CalibrationFlow }) {
  const session = useSessionCheck();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [cardError, setCardError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const running = useRef(false);
  const emailId = useId();
  const passwordId = useId();
  const user = session.user;
  const ready =
    !saving &&
    !session.checking &&
    (user !== null || (email.trim() !== "" && password.length >= MIN_PASSWORD_LENGTH));

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!ready || running.current) return;
    running.current = true;
    setSaving(true);
    setCardError(null);
    flow.setFlowError(null);
    const result = await saveAndStart(flow.draft, user, { email, password }, {
      saveChange: (change) => flow.queue.save(change),
      signUp: (credentials) => signUp(credentials),
      activate: () => activateCalibration(),
      complete: () => completeOnboarding(),
      announce: announceAuthChanged,
      openCoach: () => window.location.assign("/coach"),
    });
    if (!result.ok) {
      session.remember(result.user);
      setCardError(result.cardError);
      if (result.flowError) flow.setFlowError(result.flowError);
    }
    running.current = false;
    setSaving(false);
  }

  return (
    <form className="save-account" onSubmit={submit} noValidate>
      <div className="save-card">
        {session.checking ? (
          <p className="save-card-text">Checking whether this browser is already signed in.</p>
        ) : user ? (
          <>
            <p className="save-card-title">Signed in.</p>
            <p className="save-card-text">Saving your preferences to {user.email}.</p>
          </>
        ) : (
          <>
            <label htmlFor={emailId}>Email</label>
            <input
              id={emailId}
              type="email"
              autoComplete="email"
              placeholder="you@example.com"
              value={email}
              onChange={(event) => setEmail(event.target.value)}
            />
            <label htmlFor={passwordId}>Password</label>
            <input
              id={passwordId}
              type="password"
              autoComplete="new-password"
              placeholder="At least 8 characters"
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
          </>
        )}
        <p className={cardError ? "save-card-error" : "save-card-hint"} role={cardError ? "alert" : undefined}>
          {cardError ?? "We'll save your preferences to this account. You can change them any time."}
        </p>
        {!session.checking && !user && (
          <p className="save-card-sign-in">
            Have an account already? <Link to="/login">Sign in</Link>
          </p>
        )}
      </div>
      <button type="submit" className="button button-jade button-full" disabled={!ready}>
        {saving ? (
          "Saving…"
        ) : (
          <>
            Save and start <span aria-hidden="true">→</span>
          </>
        )}
      </button>
    </form>
  );
}

export function SaveStep({ flow }: { flow: CalibrationFlow }) {
  const { loadState, draft, goTo } = flow;
  const noFocus = draft.focus.length === 0;

  // With nothing chosen to save (a failed load, or the address alone) the flow starts at the focus step.
  useEffect(() => {
    if (loadState !== "loading" && noFocus) goTo("focus", true);
  }, [loadState, noFocus, goTo]);

  if (noFocus) {
    return loadState === "loading" ? (
      <div className="calibration-waiting">
        <Spinner />
      </div>
    ) : null;
  }
  return (
    <StepFrame
      step="save"
      editing={false}
      eyebrow="Save your preferences"
      title="What Kova should remember"
      accent="about you."
      accentOnOwnLine
      back={{ label: "Adjust preferences", icon: "sliders", onPress: () => goTo("focus") }}
    >
      <div className="save-layout">
        <CalibrationSummary title="Personal plan" answers={draft} className="save-summary" />
        <SaveForm flow={flow} />
      </div>
    </StepFrame>
  );
}
