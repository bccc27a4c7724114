import type { WeatherContext, WeatherStatus } from "../service/connectors";

// The weather card's states and what each one shows.

export type WeatherState =
  | { kind: "loading" }
  | { kind: "ready"; status: WeatherStatus; context: WeatherContext | null }
  | { kind: "locating"; status: WeatherStatus | null; context: WeatherContext | null }
  | { kind: "error"; message: string; status: WeatherStatus | null };

/** The status the card shows from; an error keeps its status only for the next attempt. */
export function shownStatus(state: WeatherState): WeatherStatus | null {
  return state.kind === "ready" || state.kind === "locating" ? state.status : null;
}

/** What a new location attempt starts from: the last status and, when there is one, the context. */
export function locatingFrom(state: WeatherState): WeatherState {
  return {
    kind: "locating",
    status: state.kind === "loading" ? null : state.status,
    context: state.kind === "ready" || state.kind === "locating" ? state.context : null,
  };
}

export function weatherChip(state: WeatherState): string {
  switch (state.kind) {
    case "loading":
      return "Checking";
    case "locating":
      return "Locating";
    case "error":
      return "Needs access";
    case "ready":
      return state.status.connected ? "Connected" : "Ready";
  }
}

export type WeatherTileText = { label: string; value: string; detail: string | null };

function windowSpan(window: { start: string | null; end: string | null }): string | null {
  return window.start && window.end ? `${window.start}-${window.end}` : null;
}

export function weatherTiles(context: WeatherContext | null): WeatherTileText[] {
  const temperature = context ? (context.current.feelsLikeC ?? context.current.temperatureC) : null;
  const morning = context?.daylight.morningLightWindow ?? null;
  const outdoor = context?.outdoorWindow ?? null;
  return [
    {
      label: "Now",
      value: temperature === null ? "weather ready" : `${Math.round(temperature)}C`,
      detail: context?.current.condition ?? null,
    },
    { label: "Morning light", value: morning?.quality ?? "pending", detail: morning ? windowSpan(morning) : null },
    {
      label: "Outdoor",
      value: outdoor?.quality ?? "pending",
      detail: outdoor ? (windowSpan(outdoor) ?? outdoor.reason) : null,
    },
  ];
}

export function riskChips(context: WeatherContext): string[] {
  const { heatRisk, rainRisk, windRisk, uvRisk } = context.trainingModifiers;
  return [
    `Heat: ${heatRisk}`,
    `Rain: ${rainRisk}`,
    `Wind: ${windRisk}`,
    `UV: ${uvRisk}`,
    `Night heat: ${context.sleepEnvironment.hotNightRisk}`,
  ];
}

const SAVED_AT_FORMAT: Intl.DateTimeFormatOptions = {
  month: "short",
  day: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
};

export function lastLocationUpdate(status: WeatherStatus): string {
  const savedAt = status.location?.savedAt;
  return `Last location update: ${savedAt ? new Date(savedAt).toLocaleString(undefined, SAVED_AT_FORMAT) : "Never"}`;
}
