import { useId, useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { logIn, signUp } from "../../service/account";
import { announceAuthChanged } from "../../service/client";
import { PillInput } from "../kit";
import { signInErrorText } from "./signInErrorText";
import "./signin.css";

type Mode = "login" | "signup";

const MIN_PASSWORD_LENGTH = 8;

const texts = {
  login: {
    title: "Sign back in.",
    body: "Your browser does not have a valid Kova session. Reauthenticate to continue.",
    passwordHint: "current-password",
    submit: "Sign in",
    switchPrompt: "Need a local account?",
    switchAction: "Create one",
  },
  signup: {
    title: "Create an account.",
    body: "Create a lightweight account to keep this calibration and app session.",
    passwordHint: "new-password",
    submit: "Create account",
    switchPrompt: "Already have an account?",
    switchAction: "Sign in",
  },
} as const;

export function SignInView() {
  const navigate = useNavigate();
  const [mode, setMode] = useState<Mode>("login");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const emailId = useId();
  const passwordId = useId();
  const errorId = useId();
  const titleId = useId();
  const text = texts[mode];
  const canSubmit = !submitting && email.trim() !== "" && password.length >= MIN_PASSWORD_LENGTH;

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!canSubmit) return;
    setError(null);
    setSubmitting(true);
    try {
      const authenticate = mode === "login" ? logIn : signUp;
      const envelope = await authenticate({ email, password });
      if (envelope.user === null) {
        throw new Error("No user returned after authentication.");
      }
      announceAuthChanged(envelope.user);
      navigate("/", { replace: true });
    } catch (failure) {
      setError(signInErrorText(failure));
    } finally {
      setSubmitting(false);
    }
  }

  function switchMode() {
    setMode((current) => (current === "login" ? "signup" : "login"));
    setError(null);
  }

  return (
    <main className="full-window-center signin-page">
      <section className="signin-card" aria-labelledby={titleId}>
        <p className="signin-eyebrow">◇ Session required</p>
        <h1 id={titleId} className="type-h2 signin-title">
          {text.title}
        </h1>
        <p className="signin-body">{text.body}</p>
        <form className="signin-form" onSubmit={submit} noValidate>
          <label className="type-label signin-label" htmlFor={emailId}>
            Email
          </label>
          <PillInput
            id={emailId}
            type="email"
            autoComplete="email"
            placeholder="you@example.com"
            value={email}
            onChange={(event) => setEmail(event.target.value)}
            aria-describedby={error ? errorId : undefined}
          />
          <label className="type-label signin-label" htmlFor={passwordId}>
            Password
          </label>
          <PillInput
            id={passwordId}
            type="password"
            autoComplete={text.passwordHint}
            placeholder="At least 8 characters"
            value={password}
            onChange={(event) => setPassword(event.target.value)}
            aria-describedby={error ? errorId : undefined}
          />
          {error ? (
            <p id={errorId} className="signin-error" role="alert">
              {error}
            </p>
          ) : null}
          <button type="submit" className="button button-jade button-full signin-submit" disabled={!canSubmit}>
            {submitting ? "Checking..." : text.submit}
          </button>
        </form>
        <p className="signin-switch">
          {text.switchPrompt}{" "}
          <button type="button" className="signin-switch-link" onClick={switchMode}>
            {text.switchAction}
          </button>
        </p>
      </section>
    </main>
  );
}
