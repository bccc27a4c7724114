import type { ReactNode } from "react";
import { SettingsTabs } from "./SettingsTabs";
import "./settings.css";

// The frame both settings pages share: eyebrow, two-line title, the narrow-window tabs, then the page.
export function SettingsPage({
  eyebrow,
  title,
  accent,
  children,
}: {
  eyebrow: string;
  title: string;
  accent: string;
  children: ReactNode;
}) {
  return (
    <div className="settings-page">
      <header className="settings-header">
        <p className="type-eyebrow settings-eyebrow">
          <span aria-hidden="true">◇</span> {eyebrow}
        </p>
        <h1 className="type-h2 settings-title">
          {title}
          <br />
          <span className="settings-title-accent">{accent}</span>
        </h1>
        <SettingsTabs />
      </header>
      <div className="settings-body">{children}</div>
    </div>
  );
}
