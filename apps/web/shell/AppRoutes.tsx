import { Navigate, Route, Routes, useSearchParams } from "react-router";
import type { User } from "../service/account";
import { Layout } from "./layout/Layout";
import {
  CalibrationPlaceholder,
  CoachPlaceholder,
  ConnectorsPlaceholder,
  GoalsPlaceholder,
  ProfilePlaceholder,
  TodayPlaceholder,
} from "./placeholders";
import { homePath, routes } from "./routes";
import { SignInView } from "./signin/SignInView";

// Onboarded users only come back to onboarding to edit their answers.
function OnboardingGate({ user }: { user: User | null }) {
  const [params] = useSearchParams();
  if (user?.onboarded && params.get("edit") !== "1") {
    return <Navigate to={routes.coach} replace />;
  }
  return <CalibrationPlaceholder />;
}

// Every redirect replaces the history entry, so "back" never lands on an address that redirected.
export function AppRoutes({ user }: { user: User | null }) {
  return (
    <Routes>
      <Route path={routes.onboarding} element={<OnboardingGate user={user} />} />
      <Route path={routes.login} element={user ? <Navigate to={homePath(user)} replace /> : <SignInView />} />
      <Route path={routes.settings} element={<Navigate to={routes.profile} replace />} />
      <Route path={routes.profileRoot} element={<Navigate to={routes.profile} replace />} />
      <Route element={user ? <Layout user={user} /> : <Navigate to={routes.login} replace />}>
        <Route path={routes.today} element={<TodayPlaceholder />} />
        <Route path={routes.goals} element={<GoalsPlaceholder />} />
        <Route path={routes.coach} element={<CoachPlaceholder />} />
        <Route path={routes.profile} element={<ProfilePlaceholder />} />
        <Route path={routes.connectors} element={<ConnectorsPlaceholder />} />
      </Route>
      <Route path="*" element={<Navigate to={homePath(user)} replace />} />
    </Routes>
  );
}
