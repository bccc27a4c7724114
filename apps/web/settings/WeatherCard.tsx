import { useEffect, useRef, useState } from "react";
import {
  deleteWeatherLocation,
  getWeatherPreview,
  getWeatherStatus,
  saveWeatherLocation,
} from "../service/connectors";
import { Chip } from "../shell/kit";
import { WeatherTile } from "./BrandTile";
import { ConnectedActions, ConnectorAction, ConnectorCard, ConnectorError } from "./ConnectorCard";
import { liveLocation, readDevicePosition } from "./devicePosition";
import { locationErrorText } from "./locationErrorText";
import { useLatestLoad, useLatestRun } from "./useLatestRun";
import {
  lastLocationUpdate,
  locatingFrom,
  riskChips,
  shownStatus,
  weatherChip,
  weatherTiles,
  type WeatherState,
} from "./weatherState";

function fullText(failure: unknown): string {
  return failure instanceof Error ? `${failure.name}: ${failure.message}` : String(failure);
}

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

// The preview, or when it fails the error with whatever status can still be read.
async function weatherOnEntry(signal: AbortSignal | undefined): Promise<WeatherState> {
  try {
    const preview = await getWeatherPreview(signal);
    return { kind: "ready", status: preview.status, context: preview.context };
  } catch (failure) {
    try {
      return { kind: "error", message: fullText(failure), status: await getWeatherStatus(signal) };
    } catch {
      return { kind: "error", message: messageOf(failure), status: null };
    }
  }
}

export function WeatherCard() {
  const [state, setState] = useState<WeatherState>({ kind: "loading" });
  const beginRun = useLatestRun();
  const locatingNow = useRef(false);

  const load = useLatestLoad(beginRun, weatherOnEntry, setState);

  useEffect(() => load(true), [load]);

  function refreshWeather() {
    setState({ kind: "loading" });
    load(false);
  }

  async function shareLocation() {
    if (locatingNow.current) return;
    locatingNow.current = true;
    const from = locatingFrom(state);
    const keptStatus = from.kind === "locating" ? from.status : null;
    const run = beginRun();
    setState(from);
    try {
      const position = await readDevicePosition();
      if (!run.isCurrent()) return;
      const preview = await saveWeatherLocation(liveLocation(position));
      if (run.isCurrent()) setState({ kind: "ready", status: preview.status, context: preview.context });
    } catch (failure) {
      if (run.isCurrent()) setState({ kind: "error", message: locationErrorText(failure), status: keptStatus });
    } finally {
      locatingNow.current = false;
    }
  }

  async function disconnect() {
    const before = state.kind === "loading" ? null : state.status;
    const run = beginRun();
    setState({ kind: "loading" });
    try {
      const status = await deleteWeatherLocation();
      if (run.isCurrent()) setState({ kind: "ready", status, context: null });
    } catch (failure) {
      if (run.isCurrent()) setState({ kind: "error", message: messageOf(failure), status: before });
    }
  }

  const status = shownStatus(state);
  const connected = status?.connected === true;
  const locating = state.kind === "locating";
  const context = state.kind === "ready" || state.kind === "locating" ? state.context : null;

  return (
    <ConnectorCard
      title="Weather & daylight"
      line="Live location, light windows, heat, rain, UV, and outdoor timing."
      tile={<WeatherTile />}
      chip={weatherChip(state)}
      action={
        <ConnectorAction onClick={() => void shareLocation()} disabled={locating} busy={locating}>
          {locating ? "Locating" : connected ? "Refresh location" : "Share location"}
        </ConnectorAction>
      }
      expanded={
        connected ? (
          <>
            <div className="weather-tiles">
              {weatherTiles(context).map((tile) => (
                <div key={tile.label} className="weather-tile-panel">
                  <span className="weather-tile-label">{tile.label}</span>
                  <span className="weather-tile-value">{tile.value}</span>
                  {tile.detail ? <span className="weather-tile-detail">{tile.detail}</span> : null}
                </div>
              ))}
            </div>
            {context ? (
              <div className="connector-chips">
                {riskChips(context).map((text) => (
                  <Chip key={text}>{text}</Chip>
                ))}
              </div>
            ) : null}
            <ConnectedActions
              refreshLabel="Refresh weather"
              onRefresh={refreshWeather}
              onDisconnect={() => void disconnect()}
              disabled={locating}
            />
          </>
        ) : state.kind === "error" ? (
          <ConnectorError>{state.message}</ConnectorError>
        ) : null
      }
      footer={
        connected
          ? lastLocationUpdate(status)
          : "Kova will ask the browser for location permission and use it for local weather context."
      }
    />
  );
}
