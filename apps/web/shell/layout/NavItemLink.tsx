import { NavLink } from "react-router";
import type { NavigationItem } from "../routes";
import { NavItemIcon } from "./icons";

// One navigation item: its icon and label, the label as tooltip, marked while its page is shown.
export function NavItemLink({ item, place }: { item: NavigationItem; place: "rail" | "bar" }) {
  return (
    <NavLink to={item.path} end title={item.label} className={`nav-item nav-item-${place}`}>
      <span className="nav-item-icon">
        <NavItemIcon icon={item.icon} size={place === "bar" ? 18 : 20} />
      </span>
      <span className="nav-item-label">{item.label}</span>
    </NavLink>
  );
}
