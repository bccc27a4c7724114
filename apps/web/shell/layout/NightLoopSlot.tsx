import { lazy, Suspense } from "react";

export type NightLoopPlacement = {
  isDesktop: boolean;
  sidebarWidth: number;
};

// Loaded apart from the layout, like the views; until it arrives the slot draws nothing.
const NightLoopPanel = lazy(() => import("../../goals").then((goals) => ({ default: goals.NightLoopPanel })));

// Where the night-loop panel sits on every layout page.
export function NightLoopSlot(placement: NightLoopPlacement) {
  return (
    <Suspense fallback={null}>
      <NightLoopPanel {...placement} />
    </Suspense>
  );
}
