import type { ReactNode } from "react";
import { Card } from "./Card";
import { SectionHeading } from "./SectionHeading";
import "./kit.css";

export function ErrorCard({ title = "Error", children }: { title?: string; children: ReactNode }) {
  return (
    <Card className="error-card">
      <SectionHeading className="error-card-heading">{title}</SectionHeading>
      <div className="type-small-body error-card-text">{children}</div>
    </Card>
  );
}
