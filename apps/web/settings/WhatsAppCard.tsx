import { useEffect, useRef, useState, type FormEvent, type ReactNode } from "react";
import {
  getWhatsAppLink,
  startWhatsAppLink,
  unlinkWhatsApp,
  verifyWhatsAppLink,
  type WhatsAppLink,
} from "../service/connectors";
import { PillInput } from "../shell/kit";
import { linkErrorDetails, linkErrorText } from "./linkErrorDetails";
import { useLatestRun } from "./useLatestRun";

const CODE_LENGTH = 6;
const SHORTEST_PHONE = 7;

// Digits are kept before the length is cut, so a pasted "12-34-56" keeps all six.
export function codeDigits(typed: string): string {
  return typed.replace(/\D/g, "").slice(0, CODE_LENGTH);
}

function ChatBubbleIcon() {
  return (
    <svg width="18" height="18" viewBox="0 0 24 24" fill="none" aria-hidden="true">
      <path
        d="M4 5.5A2.5 2.5 0 0 1 6.5 3h11A2.5 2.5 0 0 1 20 5.5v8a2.5 2.5 0 0 1-2.5 2.5H10l-4.5 4v-4A2.5 2.5 0 0 1 4 13.5z"
        stroke="currentColor"
        strokeWidth="1.6"
        strokeLinejoin="round"
      />
    </svg>
  );
}

export function WhatsAppCard() {
  const [link, setLink] = useState<WhatsAppLink | null>(null);
  const [loading, setLoading] = useState(true);
  const [phone, setPhone] = useState("");
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const busyNow = useRef(false);
  const beginRun = useLatestRun();

  useEffect(() => {
    const run = beginRun();
    getWhatsAppLink(run.signal)
      .then(
        (loaded) => {
          if (!run.isCurrent()) return;
          setLink(loaded);
          if (loaded.phone) setPhone(loaded.phone);
        },
        (failure: unknown) => {
          if (run.isCurrent()) setError(linkErrorDetails(failure).message);
        },
      )
      .finally(() => {
        if (run.isCurrent()) setLoading(false);
      });
  }, [beginRun]);

  // Every action shares one busy flag; the ref stops a second press before the flag has drawn.
  async function runAction(call: () => Promise<WhatsAppLink>, onDone: () => void, describe: (failure: unknown) => string) {
    if (busyNow.current) return;
    busyNow.current = true;
    setBusy(true);
    setError(null);
    const run = beginRun();
    try {
      const next = await call();
      if (!run.isCurrent()) return;
      setLink(next);
      onDone();
    } catch (failure) {
      if (run.isCurrent()) setError(describe(failure));
    } finally {
      busyNow.current = false;
      if (run.isCurrent()) setBusy(false);
    }
  }

  const messageOnly = (failure: unknown) => linkErrorDetails(failure).message;
  const canSend = phone.trim().length >= SHORTEST_PHONE;

  function start(event?: FormEvent) {
    event?.preventDefault();
    if (!canSend) return;
    void runAction(() => startWhatsAppLink({ phone: phone.trim() }), () => setCode(""), messageOnly);
  }

  function verify(event: FormEvent) {
    event.preventDefault();
    if (code.length !== CODE_LENGTH) return;
    void runAction(() => verifyWhatsAppLink({ code: code.trim() }), () => setCode(""), linkErrorText);
  }

  function unlink() {
    void runAction(
      () => unlinkWhatsApp(),
      () => {
        setPhone("");
        setCode("");
      },
      messageOnly,
    );
  }

  const state = link?.status ?? "unlinked";
  let content: ReactNode;
  if (loading) {
    content = <p className="whatsapp-text">Loading…</p>;
  } else if (state === "verified") {
    content = (
      <div className="whatsapp-row">
        <p className="whatsapp-text">
          Connected to <strong>{link?.phone}</strong>
        </p>
        <button type="button" className="connector-action" disabled={busy} onClick={unlink}>
          {busy ? "Disconnecting…" : "Disconnect"}
        </button>
      </div>
    );
  } else if (state === "pending") {
    content = (
      <form className="whatsapp-form" onSubmit={verify}>
        <p className="whatsapp-text">
          We sent a 6-digit code to <strong>{link?.phone}</strong>.
        </p>
        <PillInput
          type="text"
          inputMode="numeric"
          autoComplete="one-time-code"
          placeholder="123456"
          aria-label="Verification code"
          required
          value={code}
          onChange={(event) => setCode(codeDigits(event.target.value))}
        />
        <div className="whatsapp-buttons">
          <button type="submit" className="button button-jade" disabled={busy || code.length !== CODE_LENGTH}>
            {busy ? "Verifying…" : "Verify"}
          </button>
          <button type="button" className="connector-action" disabled={busy || phone.trim() === ""} onClick={() => start()}>
            Resend
          </button>
          <button type="button" className="whatsapp-text-button" disabled={busy} onClick={unlink}>
            Use a different number
          </button>
        </div>
      </form>
    );
  } else {
    content = (
      <form className="whatsapp-form" onSubmit={start}>
        <PillInput
          type="tel"
          autoComplete="tel"
          placeholder="+15551234567"
          aria-label="Phone number in E.164 format"
          required
          value={phone}
          onChange={(event) => setPhone(event.target.value)}
        />
        <div className="whatsapp-buttons">
          <button type="submit" className="button button-jade" disabled={busy || !canSend}>
            {busy ? "Sending…" : "Send code"}
          </button>
        </div>
      </form>
    );
  }

  return (
    <section className="whatsapp-card" aria-label="WhatsApp">
      <h2 className="whatsapp-header">◇ WhatsApp</h2>
      <div className="whatsapp-body">
        <div className="whatsapp-intro">
          <span className="whatsapp-icon">
            <ChatBubbleIcon />
          </span>
          <div>
            <p className="whatsapp-lead">Chat with Kova on WhatsApp</p>
            <p className="whatsapp-blurb">
              Link your number to send and receive messages from Kova in WhatsApp — same agent, same memory.
            </p>
          </div>
        </div>
        {content}
        {error ? (
          <p className="profile-error" role="alert">
            {error}
          </p>
        ) : null}
        {state !== "verified" ? (
          <p className="whatsapp-note">
            Twilio Sandbox: if you haven&apos;t messaged the sandbox join code yet, you may need to message{" "}
            <code>join &lt;your-code&gt;</code> to the sandbox number before the verification message arrives.
          </p>
        ) : null}
      </div>
    </section>
  );
}
