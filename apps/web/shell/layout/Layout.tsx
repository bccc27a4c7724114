import { useState, type ComponentType } from "react";
import { Outlet, useLocation } from "react-router";
import type { User } from "../../service/account";
import { PageContext } from "../pageContext";
import { BottomBar } from "./BottomBar";
import { NavRail } from "./NavRail";
import { NightLoopSlot, type NightLoopPlacement } from "./NightLoopSlot";
import { useWideLayout } from "./useWideLayout";
import "./layout.css";

export const RAIL_WIDTH_EXPANDED = 232;
export const RAIL_WIDTH_COLLAPSED = 64;

type LayoutProps = {
  user: User;
  nightLoop?: ComponentType<NightLoopPlacement>;
};

// The frame of every signed-in page: a rail beside the page when wide, a bottom bar under it when narrow.
export function Layout({ user, nightLoop: NightLoop = NightLoopSlot }: LayoutProps) {
  const wide = useWideLayout();
  const [collapsed, setCollapsed] = useState(false);
  const { pathname } = useLocation();
  const railWidth = collapsed ? RAIL_WIDTH_COLLAPSED : RAIL_WIDTH_EXPANDED;

  // Keyed by path so the page entrance plays again on every page change.
  const mainArea = (
    <main key={pathname} className={wide ? "layout-main page-entrance" : "layout-main layout-main-narrow page-entrance"}>
      <Outlet />
    </main>
  );

  return (
    <PageContext.Provider value={{ authUser: user }}>
      {wide ? (
        <div className="layout-wide" style={{ gridTemplateColumns: `${railWidth}px minmax(0, 1fr)` }}>
          <div className="layout-rail-column">
            <NavRail user={user} collapsed={collapsed} onToggle={() => setCollapsed((value) => !value)} />
          </div>
          {mainArea}
        </div>
      ) : (
        mainArea
      )}
      <NightLoop isDesktop={wide} sidebarWidth={wide ? railWidth : 0} />
      {wide ? null : <BottomBar />}
    </PageContext.Provider>
  );
}
