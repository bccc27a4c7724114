// The app's addresses, its navigation items and where each user belongs first.

export const routes = {
  today: "/today",
  goals: "/goals",
  coach: "/coach",
  settings: "/settings",
  profileRoot: "/profile",
  profile: "/settings/profile",
  connectors: "/settings/connectors",
  onboarding: "/onboarding",
  login: "/login",
} as const;

export type RouteKey = keyof typeof routes;

export type NavIcon = "speech-bubble" | "target" | "ring-emblem" | "head-and-shoulders";

export type NavigationItem = {
  id: "coach" | "goals" | "today" | "profile";
  label: string;
  path: string;
  icon: NavIcon;
};

export const navigationItems: readonly NavigationItem[] = [
  { id: "coach", label: "Coach", path: routes.coach, icon: "speech-bubble" },
  { id: "goals", label: "Goals", path: routes.goals, icon: "target" },
  { id: "today", label: "Today", path: routes.today, icon: "ring-emblem" },
  { id: "profile", label: "Profile", path: routes.profile, icon: "head-and-shoulders" },
];

// The rail shows the first three; the bottom bar shows them all.
export const primaryNavigationItems = navigationItems.slice(0, 3);

export function homePath(user: { onboarded: boolean } | null): string {
  return user?.onboarded ? routes.coach : routes.onboarding;
}
