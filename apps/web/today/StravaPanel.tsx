import type { StravaActivity, StravaSnapshot, StravaStats, StravaTotals } from "../service/dashboard";
import { Card, SectionHeading, Stat } from "../shell/kit";
import { groupedNumber, shortDateOf, stravaDistance, stravaTime } from "./texts";

const LISTED_ACTIVITIES = 5;

type ChosenTotals = { totals: StravaTotals; label: string; rides: boolean };

/** Year-to-date running when it counts anything, else all-time running, else year-to-date riding. */
export function chooseTotals(stats: StravaStats | null): ChosenTotals | null {
  if (!stats) return null;
  if (stats.ytd_run_totals && stats.ytd_run_totals.count > 0) {
    return { totals: stats.ytd_run_totals, label: "YTD running", rides: false };
  }
  if (stats.all_run_totals) return { totals: stats.all_run_totals, label: "all-time running", rides: false };
  if (stats.ytd_ride_totals) return { totals: stats.ytd_ride_totals, label: "YTD riding", rides: true };
  return null;
}

function Figure({ value, label }: { value: string; label: string }) {
  return (
    <div className="strava-figure">
      <span className="strava-figure-value">{value}</span>
      <span className="today-small-caps">{label}</span>
    </div>
  );
}

function ActivityRow({ activity }: { activity: StravaActivity }) {
  return (
    <li className="strava-activity">
      <span className="strava-activity-main">
        <span className="today-ellipsis">{activity.name}</span>
        <span className="today-muted">
          {activity.sport_type} · {shortDateOf(activity.start_date_local)}
        </span>
      </span>
      <span className="strava-activity-figures">
        <span>{stravaDistance(activity.distance_m ?? 0)}</span>
        <span className="today-muted">{stravaTime(activity.moving_time_s ?? 0)}</span>
      </span>
    </li>
  );
}

export function StravaPanel({ strava, className }: { strava: StravaSnapshot | null; className?: string }) {
  if (!strava) return null;
  const week = strava.weekly_summary;
  const chosen = chooseTotals(strava.stats);
  const recent = strava.recent_activities.slice(0, LISTED_ACTIVITIES);
  const latestOnly = recent.length === 0 && strava.latest_activity ? strava.latest_activity : null;
  return (
    <Card className={className} aria-label="Strava">
      <div className="today-panel-head">
        <SectionHeading>Strava</SectionHeading>
        <Stat size="sm" tone="accent" align="end" value={week.activities} label="7d activities" />
      </div>
      <div className="strava-figures">
        <Figure value={stravaDistance(week.distance_m)} label="7d distance" />
        <Figure value={stravaTime(week.moving_time_s)} label="7d moving" />
        {chosen ? (
          <Figure value={stravaDistance(chosen.totals.distance_m)} label={chosen.label} />
        ) : (
          <Figure value={`${Math.round(week.elevation_gain_m)}m`} label="7d elevation" />
        )}
      </div>
      {chosen ? (
        <div className="strava-totals">
          <Figure value={groupedNumber(chosen.totals.count)} label={chosen.rides ? "total rides" : "total runs"} />
          <Figure value={stravaTime(chosen.totals.moving_time_s)} label="time" />
          <Figure value={`${Math.round(chosen.totals.elevation_gain_m)}m`} label="elevation" />
        </div>
      ) : null}
      {latestOnly ? <p className="today-caption-label">Latest activity outside this window</p> : null}
      {recent.length > 0 || latestOnly ? (
        <ul className="today-rows">
          {(latestOnly ? [latestOnly] : recent).map((activity, index) => (
            <ActivityRow key={`${activity.id}-${index}`} activity={activity} />
          ))}
        </ul>
      ) : null}
    </Card>
  );
}
