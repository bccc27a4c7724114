import { Link } from "react-router";
import type { User } from "../../service/account";
import { BrandMark, classNames } from "../kit";
import { primaryNavigationItems, routes } from "../routes";
import { AccountMenu } from "./AccountMenu";
import { ChevronIcon } from "./icons";
import { NavItemLink } from "./NavItemLink";

type NavRailProps = {
  user: User;
  collapsed: boolean;
  onToggle: () => void;
};

export function NavRail({ user, collapsed, onToggle }: NavRailProps) {
  return (
    <aside className={classNames("nav-rail", collapsed && "nav-rail-collapsed")} aria-label="Navigation rail">
      <div className="nav-rail-head">
        <Link to={routes.today} className="nav-rail-brand" aria-label="Kova">
          <BrandMark size={22} />
          <span className="nav-rail-word">Kova</span>
        </Link>
        <button
          type="button"
          className="nav-rail-toggle"
          aria-label={collapsed ? "Expand navigation" : "Collapse navigation"}
          title={collapsed ? "Expand" : "Collapse"}
          onClick={onToggle}
        >
          <ChevronIcon direction={collapsed ? "right" : "left"} />
        </button>
      </div>
      <nav aria-label="Primary">
        <ul className="nav-rail-items">
          {primaryNavigationItems.map((item) => (
            <li key={item.id}>
              <NavItemLink item={item} place="rail" />
            </li>
          ))}
        </ul>
      </nav>
      <div className="nav-rail-foot">
        <AccountMenu user={user} showDetails={!collapsed} />
      </div>
    </aside>
  );
}
