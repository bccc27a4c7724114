import { useEffect, useRef, useState } from "react";
import { openExternal } from "../desktop/bridge";
import { serviceClient } from "../service/client";
import { disconnectStrava, getStravaStatus, stravaConnectAddress, type StravaStatus } from "../service/connectors";
import { BrandTile } from "./BrandTile";
import { ConnectedActions, ConnectorAction, ConnectorCard, ConnectorError } from "./ConnectorCard";
import { isStravaOutcome } from "./stravaMessages";
import { useLatestLoad, useLatestRun } from "./useLatestRun";

type StravaState = { kind: "loading" } | { kind: "ready"; status: StravaStatus } | { kind: "error"; message: string };

function stravaChip(state: StravaState): string {
  if (state.kind === "loading") return "Checking";
  if (state.kind === "error") return "Error";
  if (state.status.connected) return "Connected";
  return state.status.configured ? "Ready" : "Missing keys";
}

async function stravaOnLoad(signal: AbortSignal | undefined): Promise<StravaState> {
  try {
    return { kind: "ready", status: await getStravaStatus(signal) };
  } catch (failure) {
    return { kind: "error", message: failure instanceof Error ? failure.message : String(failure) };
  }
}

export function StravaCard() {
  const [state, setState] = useState<StravaState>({ kind: "loading" });
  const disconnecting = useRef(false);
  const beginRun = useLatestRun();

  // The old state stays on screen while a reload runs.
  const load = useLatestLoad(beginRun, stravaOnLoad, setState);

  useEffect(() => {
    load(true);
    const serviceOrigin = new URL(serviceClient.address("/")).origin;
    const onMessage = (event: MessageEvent) => {
      if (isStravaOutcome(event, serviceOrigin)) load(false);
    };
    // The connection page often has no opener to post to (a popup without one, the system browser), so
    // coming back to Kova reloads the status as well.
    const onReturn = () => {
      if (document.visibilityState === "visible") load(false);
    };
    window.addEventListener("message", onMessage);
    window.addEventListener("focus", onReturn);
    document.addEventListener("visibilitychange", onReturn);
    return () => {
      window.removeEventListener("message", onMessage);
      window.removeEventListener("focus", onReturn);
      document.removeEventListener("visibilitychange", onReturn);
    };
  }, [load]);

  function connect() {
    openExternal(stravaConnectAddress(), "Kova-strava-connect").catch((failure: unknown) => {
      console.warn("Failed to open the Strava connection", failure);
    });
  }

  async function disconnect() {
    if (disconnecting.current) return;
    disconnecting.current = true;
    const run = beginRun();
    try {
      const status = await disconnectStrava();
      if (run.isCurrent()) setState({ kind: "ready", status });
    } catch (failure) {
      console.warn("Failed to disconnect Strava", failure);
    } finally {
      disconnecting.current = false;
    }
  }

  const connected = state.kind === "ready" && state.status.connected;
  return (
    <ConnectorCard
      title="Strava"
      line="Training sessions, effort, and cardio load."
      tile={<BrandTile name="Strava" mark="S" label="Strava" />}
      chip={stravaChip(state)}
      action={<ConnectorAction onClick={connect}>{connected ? "Reconnect" : "Connect"}</ConnectorAction>}
      expanded={
        state.kind === "ready" && state.status.connected ? (
          <>
            <div className="strava-athlete">
              <p className="strava-athlete-name">{state.status.athlete_name ?? "Strava athlete"}</p>
              <p className="strava-scopes">
                {state.status.scopes.length > 0 ? state.status.scopes.join(", ") : "No scopes recorded"}
              </p>
            </div>
            <ConnectedActions
              refreshLabel="Refresh"
              onRefresh={() => load(false)}
              onDisconnect={() => void disconnect()}
            />
          </>
        ) : state.kind === "error" ? (
          <ConnectorError>{state.message}</ConnectorError>
        ) : null
      }
    />
  );
}
