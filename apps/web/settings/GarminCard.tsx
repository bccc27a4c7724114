import { useRef, useState, type FormEvent } from "react";
import { connectGarmin } from "../service/connectors";
import { PillInput } from "../shell/kit";
import { BrandTile } from "./BrandTile";
import { ConnectorAction, ConnectorCard } from "./ConnectorCard";
import { garminErrorText } from "./garminErrorText";
import { useLatestRun } from "./useLatestRun";

function GarminLoginForm() {
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const submittingNow = useRef(false);
  const beginRun = useLatestRun();

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!email || !password || submittingNow.current) return;
    submittingNow.current = true;
    setSubmitting(true);
    setError(null);
    const run = beginRun();
    try {
      const reply = await connectGarmin({ email, password }, run.signal);
      if (!run.isCurrent()) return;
      if (reply.status.connected) setPassword("");
      else setError(garminErrorText(reply.error));
    } catch (failure) {
      if (run.isCurrent()) setError(garminErrorText(failure instanceof Error ? failure.message : String(failure)));
    } finally {
      submittingNow.current = false;
      if (run.isCurrent()) setSubmitting(false);
    }
  }

  return (
    <form className="garmin-form" noValidate onSubmit={(event) => void submit(event)}>
      <PillInput
        type="email"
        aria-label="Garmin e-mail"
        autoComplete="username"
        placeholder="you@example.com"
        autoFocus
        value={email}
        disabled={submitting}
        onChange={(event) => setEmail(event.target.value)}
      />
      <PillInput
        type="password"
        aria-label="Garmin password"
        autoComplete="current-password"
        placeholder="password"
        value={password}
        disabled={submitting}
        onChange={(event) => setPassword(event.target.value)}
      />
      {error ? (
        <p className="garmin-error" role="alert">
          {"◇  "}
          {error}
        </p>
      ) : null}
      <button type="submit" className="button button-jade button-full garmin-submit" disabled={submitting || !email || !password}>
        {submitting ? "Connecting…" : "Connect Garmin →"}
      </button>
    </form>
  );
}

export function GarminCard() {
  const [open, setOpen] = useState(false);
  return (
    <ConnectorCard
      title="Garmin"
      line="Sleep, HRV, stress, body battery, training load."
      tile={<BrandTile name="Garmin" mark="G" label="Garmin" />}
      action={
        <ConnectorAction onClick={() => setOpen((value) => !value)}>{open ? "Close" : "Connect"}</ConnectorAction>
      }
      expanded={
        open ? (
          <>
            <GarminLoginForm />
            <p className="connector-note">Garmin improves body-aware advice. You can disconnect any time.</p>
          </>
        ) : null
      }
    />
  );
}
