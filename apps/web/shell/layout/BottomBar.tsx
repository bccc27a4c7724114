import { navigationItems } from "../routes";
import { NavItemLink } from "./NavItemLink";

export function BottomBar() {
  return (
    <nav className="bottom-bar" aria-label="Primary">
      <ul className="bottom-bar-items">
        {navigationItems.map((item) => (
          <li key={item.id}>
            <NavItemLink item={item} place="bar" />
          </li>
        ))}
      </ul>
    </nav>
  );
}
