import { Card, Eyebrow } from "./kit";
import "./placeholders.css";

// Stand-ins for the views that come with their own features; each route swaps its stand-in for the real view.
function PlaceholderView({ eyebrow, title }: { eyebrow: string; title: string }) {
  return (
    <Card className="placeholder-view">
      <Eyebrow>{eyebrow}</Eyebrow>
      <h1 className="type-h2 placeholder-title">{title}</h1>
      <p className="type-small-body placeholder-note">This view is on its way.</p>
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
      <PlaceholderView eyebrow="Onboarding" title="Calibration" />
    </main>
  );
}
