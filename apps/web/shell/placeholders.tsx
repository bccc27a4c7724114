import type { ReactNode } from "react";
import { Card, Eyebrow } from "./kit";
import "./placeholders.css";

// Stand-ins for the views that come with their own features; each route swaps its stand-in for the real view.
export function PlaceholderView({ eyebrow, title, children }: { eyebrow: string; title: string; children?: ReactNode }) {
  return (
    <Card className="placeholder-view">
      <Eyebrow>{eyebrow}</Eyebrow>
      <h1 className="type-h2 placeholder-title">{title}</h1>
      <p className="type-small-body placeholder-note">This view is on its way.</p>
      {children}
    </Card>
  );
}
