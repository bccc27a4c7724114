import { useEffect, useRef, useState } from "react";
import { getDeviceCapabilities, getLocalScreenTimeSummary, type DeviceCapabilities } from "../desktop/bridge";
import type { ScreenTimeSummary } from "../service/screentime";
import { localDateKey } from "../shell/dates";
import { Chip } from "../shell/kit";
import { BrandTile } from "./BrandTile";
import { ConnectorAction, ConnectorCard, ConnectorError } from "./ConnectorCard";
import { useLatestRun } from "./useLatestRun";

const READ_DAYS = 7;
// The script can hang on a locked database; the card gives up waiting long before the user does.
export const READ_LIMIT_MS = 60_000;
const SHOWN_APPS = 4;

type ReadingState = "idle" | "reading" | "error";

function withinLimit<T>(work: Promise<T>): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error("Reading local Screen Time took too long")), READ_LIMIT_MS);
  });
  return Promise.race([work, limit]).finally(() => clearTimeout(timer));
}

function footerText(capabilities: DeviceCapabilities | null): string {
  if (!capabilities) return "Screen Time will come from the local companion when the desktop bridge is ready.";
  return capabilities.canReadScreenTime
    ? "The desktop app can host the local Screen Time bridge on this device."
    : "The desktop app is running, but Screen Time reading is only available on macOS for now.";
}

function SummaryView({ summary }: { summary: ScreenTimeSummary }) {
  return (
    <>
      <div className="screen-time-totals">
        <p className="screen-time-today">Today: {Math.round(summary.total_today_min)} min</p>
        <p className="screen-time-night">Night: {Math.round(summary.night_usage_min ?? 0)} min</p>
      </div>
      {summary.today_apps.length > 0 ? (
        <div className="connector-chips">
          {summary.today_apps.slice(0, SHOWN_APPS).map((app, index) => (
            <Chip key={`${app.name}-${index}`}>{`${app.name} · ${app.formatted}`}</Chip>
          ))}
        </div>
      ) : null}
    </>
  );
}

export function ScreenTimeCard() {
  const [capabilities, setCapabilities] = useState<DeviceCapabilities | null>(null);
  const [summary, setSummary] = useState<ScreenTimeSummary | null>(null);
  const [reading, setReading] = useState<ReadingState>("idle");
  const readingNow = useRef(false);
  const beginRun = useLatestRun();

  useEffect(() => {
    let shown = true;
    getDeviceCapabilities()
      .then((answer) => {
        if (shown) setCapabilities(answer);
      })
      .catch((failure: unknown) => {
        console.warn("Failed to read desktop capabilities", failure);
      });
    return () => {
      shown = false;
    };
  }, []);

  async function readLocal() {
    if (!capabilities?.canReadScreenTime || readingNow.current) return;
    readingNow.current = true;
    const run = beginRun();
    setReading("reading");
    try {
      const read = await withinLimit(getLocalScreenTimeSummary(localDateKey(), READ_DAYS));
      if (!run.isCurrent()) return;
      if (read) setSummary(read);
      setReading("idle");
    } catch (failure) {
      console.warn("Failed to read local Screen Time", failure);
      if (run.isCurrent()) setReading("error");
    } finally {
      readingNow.current = false;
    }
  }

  return (
    <ConnectorCard
      title="Screen Time"
      line="Night friction, app loops, and wind-down drift."
      tile={<BrandTile name="Screen Time" mark="◔" label="Screen" />}
      chip={capabilities?.platform ?? null}
      action={
        <ConnectorAction
          className="connector-action-quiet"
          onClick={() => void readLocal()}
          disabled={!capabilities || reading === "reading"}
          busy={reading === "reading"}
        >
          {reading === "reading" ? "Reading" : capabilities ? "Read local" : "Later"}
        </ConnectorAction>
      }
      expanded={
        summary ? (
          <SummaryView summary={summary} />
        ) : reading === "error" ? (
          <ConnectorError>
            Kova could not read local Screen Time yet. Check Full Disk Access and the local bridge setup.
          </ConnectorError>
        ) : null
      }
      footer={footerText(capabilities)}
    />
  );
}
