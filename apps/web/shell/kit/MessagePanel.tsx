import type { ReactNode } from "react";
import "./kit.css";

type MessagePanelProps = {
  eyebrow?: ReactNode;
  title: ReactNode;
  body?: ReactNode;
  hint?: ReactNode;
};

// A full-window notice for states that replace the whole app, such as an unreachable service.
export function MessagePanel({ eyebrow, title, body, hint }: MessagePanelProps) {
  return (
    <main className="full-window-center">
      <div className="message-panel-block">
        {eyebrow ? <p className="eyebrow message-panel-eyebrow">{eyebrow}</p> : null}
        <h1 className="type-h2 message-panel-title">{title}</h1>
        {body ? <p className="type-small-body message-panel-body">{body}</p> : null}
        {hint ? <p className="type-caption message-panel-hint">{hint}</p> : null}
      </div>
    </main>
  );
}
