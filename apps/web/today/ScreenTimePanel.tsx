import type { ScreenTimeSummary } from "../service/dashboard";
import { Card, SectionHeading, Stat } from "../shell/kit";
import { screenMinutes } from "./texts";

const LISTED_APPS = 6;
const LOWEST_BAR_PERCENT = 3;

const CATEGORY_COLOURS: Record<string, string> = {
  navegador: "var(--color-jade-soft)",
  "redes sociales": "hsl(10, 45%, 60%)",
  mensajeria: "var(--color-jade-dim)",
  desarrollo: "var(--color-jade-deep)",
  productividad: "var(--color-jade-deep)",
  entretenimiento: "hsl(260, 35%, 70%)",
  comunicacion: "hsl(190, 40%, 60%)",
  utilidades: "var(--color-moss-2)",
  salud: "var(--color-jade-deep)",
  sistema: "var(--color-moss-2)",
  otro: "var(--color-moss-2)",
};

export const categoryColour = (category: string) =>
  Object.hasOwn(CATEGORY_COLOURS, category) ? CATEGORY_COLOURS[category]! : CATEGORY_COLOURS.otro!;

/** The daily and app scales; both at least 1, so no bar is ever 0/0 wide. */
export function screenScales(summary: ScreenTimeSummary) {
  const apps = summary.today_apps.length > 0 ? summary.today_apps : summary.top_apps;
  const daily = Math.max(1, ...summary.daily.map((day) => day.minutes));
  const app = Math.max(1, summary.total_today_min, apps[0]?.minutes ?? 0);
  return { apps, daily, app };
}

export function ScreenTimePanel({
  screentime,
  date,
  className,
}: {
  screentime: ScreenTimeSummary | null;
  date: string;
  className?: string;
}) {
  if (!screentime) return null;
  const { today_apps: todayApps, top_apps: topApps, total_today_min: total } = screentime;
  if (todayApps.length === 0 && topApps.length === 0 && total === 0) return null;
  const scales = screenScales(screentime);
  return (
    <Card className={className} aria-label="Screen Time">
      <div className="today-panel-head">
        <SectionHeading>Screen Time</SectionHeading>
        {total > 0 ? (
          <Stat size="sm" tone="accent" align="end" value={screenMinutes(total)} label="today" />
        ) : (
          <Stat size="sm" tone="secondary" align="end" value="7 days" label="recent" />
        )}
      </div>
      {screentime.daily.length > 0 ? (
        <div className="screen-days">
          {screentime.daily.map((day, index) => (
            <div key={`${day.date}-${index}`} className="screen-day" title={`${day.date}: ${screenMinutes(day.minutes)}`}>
              <div className="screen-day-track">
                <div
                  className={day.date === date ? "screen-day-bar screen-day-bar-current" : "screen-day-bar"}
                  style={{ height: `${Math.max((day.minutes / scales.daily) * 100, LOWEST_BAR_PERCENT)}%` }}
                />
              </div>
              <span className="screen-day-number">{day.date.slice(8)}</span>
            </div>
          ))}
        </div>
      ) : null}
      {scales.apps.length > 0 ? (
        <div className="screen-apps">
          <p className="today-caption-label">{todayApps.length > 0 ? "Today" : "Top 7 days"}</p>
          <ul>
            {scales.apps.slice(0, LISTED_APPS).map((app, index) => (
              <li key={`${app.name}-${index}`} className="screen-app">
                <div className="screen-app-head">
                  <span className="today-ellipsis">{app.name}</span>
                  <span className="today-muted">{app.formatted}</span>
                </div>
                <div className="today-track screen-app-track">
                  <div
                    className="screen-app-bar"
                    style={{
                      width: `${Math.min((app.minutes / scales.app) * 100, 100)}%`,
                      background: categoryColour(app.category),
                    }}
                  />
                </div>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </Card>
  );
}
