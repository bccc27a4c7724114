import { Link, useLocation } from "react-router";
import { routes } from "../shell/routes";
import { useWideLayout } from "../shell/layout/useWideLayout";

const TABS = [
  { label: "Profile", path: routes.profile },
  { label: "Connectors", path: routes.connectors },
] as const;

// Narrow windows have no account menu, so the two settings pages link to each other here.
export function SettingsTabs() {
  const wide = useWideLayout();
  const { pathname } = useLocation();
  if (wide) return null;
  return (
    <nav className="settings-tabs" aria-label="Settings">
      {TABS.map((tab) => (
        <Link
          key={tab.path}
          to={tab.path}
          className={pathname === tab.path ? "settings-tab settings-tab-current" : "settings-tab"}
          aria-current={pathname === tab.path ? "page" : undefined}
        >
          {tab.label}
        </Link>
      ))}
    </nav>
  );
}
