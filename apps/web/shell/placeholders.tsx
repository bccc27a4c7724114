import type { ReactNode } from "react";
import { Link } from "react-router";
import { Card, Eyebrow } from "./kit";
import "./placeholders.css";

// Stand-ins for the views that come with their own features; each route swaps its stand-in for the real view.
function PlaceholderView({ eyebrow, title, children }: { eyebrow: string; title: string; children?: ReactNode }) {
  return (
    <Card className="placeholder-view">
      <Eyebrow>{eyebrow}</Eyebrow>
      <h1 className="type-h2 placeholder-title">{title}</h1>
      <p className="type-small-body placeholder-note">This view is on its way.</p>
      {children}
    </Card>
  );
}

export function CoachPlaceholder() {
  return <PlaceholderView eyebrow="Coach" title="Coach" />;
}

export function GoalsPlaceholder() {
  return <PlaceholderView eyebrow="Goals" title="Goals" />;
}

export function TodayPlaceholder() {
  return <PlaceholderView eyebrow="Today" title="Today" />;
}

export function ProfilePlaceholder() {
  return <PlaceholderView eyebrow="Settings" title="Profile" />;
}

export function ConnectorsPlaceholder() {
  return <PlaceholderView eyebrow="Settings" title="Connectors" />;
}

export function CalibrationPlaceholder() {
  return (
    <main className="full-window-center placeholder-page surface-ethereal">
      {/* The start page for everyone not yet onboarded, so until the calibration arrives it leads on to the rest. */}
      <PlaceholderView eyebrow="Onboarding" title="Calibration">
        <nav className="placeholder-links" aria-label="Meanwhile">
          <Link to="/login">Sign in or create an account</Link>
          <Link to="/coach">Open Kova</Link>
        </nav>
      </PlaceholderView>
    </main>
  );
}
