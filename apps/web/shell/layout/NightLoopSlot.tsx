export type NightLoopPlacement = {
  isDesktop: boolean;
  sidebarWidth: number;
};

// Where the night-loop panel sits on every layout page; it draws nothing until the panel itself arrives.
export function NightLoopSlot(_placement: NightLoopPlacement) {
  return null;
}
