import { BrowserRouter } from "react-router";
import { AppRoutes } from "./AppRoutes";
import { MessagePanel, Spinner } from "./kit";
import { useServiceStart } from "./useServiceStart";

// The top of the app without its router, so tests can drive it at any address.
export function ShellRoot() {
  const { probe, sessionLoading, user } = useServiceStart();

  if (probe.state === "loading" || sessionLoading) {
    return (
      <main className="full-window-center">
        <Spinner />
      </main>
    );
  }
  if (probe.state === "error") {
    return (
      <MessagePanel
        eyebrow="Taviro"
        title="Can't reach the API"
        body={probe.message}
        hint="Developers: make sure the development server is running on port 8000."
      />
    );
  }
  return <AppRoutes user={user} />;
}

export function AppRoot() {
  return (
    <BrowserRouter>
      <ShellRoot />
    </BrowserRouter>
  );
}
