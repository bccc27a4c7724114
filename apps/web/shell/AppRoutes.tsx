import { lazy, Suspense, type ReactNode } from "react";
import { Navigate, Route, Routes, useSearchParams } from "react-router";
import type { User } from "../service/account";
import { Spinner } from "./kit";
import { Layout } from "./layout/Layout";
import { homePath, routes } from "./routes";
import { SignInView } from "./signin/SignInView";
import "./viewChunk.css";

// Each view is its own chunk, fetched when its route is first shown, so the first page stays small.
const CalibrationView = lazy(() => import("../calibration/CalibrationView"));
const CoachView = lazy(() => import("../coach/CoachView"));
const GoalsView = lazy(() => import("../goals/GoalsView"));
const TodayView = lazy(() => import("../today/TodayView"));
const ProfileView = lazy(() => import("../settings/ProfileView"));
const ConnectorsView = lazy(() => import("../settings/ConnectorsView"));

function ViewChunk({ children }: { children: ReactNode }) {
  return (
    <Suspense
      fallback={
        <div className="view-chunk-loading">
          <Spinner />
        </div>
      }
    >
      {children}
    </Suspense>
  );
}

// Onboarded users only come back to onboarding to edit their answers.
function OnboardingGate({ user }: { user: User | null }) {
  const [params] = useSearchParams();
  if (user?.onboarded && params.get("edit") !== "1") {
    return <Navigate to={routes.coach} replace />;
  }
  return (
    <ViewChunk>
      <CalibrationView />
    </ViewChunk>
  );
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
        <Route path={routes.today} element={<ViewChunk><TodayView /></ViewChunk>} />
        <Route path={routes.goals} element={<ViewChunk><GoalsView /></ViewChunk>} />
        <Route path={routes.coach} element={<ViewChunk><CoachView /></ViewChunk>} />
        <Route path={routes.profile} element={<ViewChunk><ProfileView /></ViewChunk>} />
        <Route path={routes.connectors} element={<ViewChunk><ConnectorsView /></ViewChunk>} />
      </Route>
      <Route path="*" element={<Navigate to={homePath(user)} replace />} />
    </Routes>
  );
}
