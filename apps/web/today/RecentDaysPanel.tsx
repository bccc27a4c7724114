import type { GarminDay } from "../service/dashboard";
import { Card, Metric, SectionHeading } from "../shell/kit";
import { groupedNumber, isNumber, shortDateOf } from "./texts";

const METRICS: [keyof GarminDay, string][] = [
  ["totalSteps", "steps"],
  ["sleepScore", "sleep"],
  ["restingHeartRate", "HR"],
  ["overnightHrv", "HRV"],
];

export function RecentDaysPanel({ days, className }: { days: GarminDay[]; className?: string }) {
  if (days.length === 0) return null;
  const heading = `Last ${days.length} days`;
  return (
    <Card className={className} aria-label={heading}>
      <SectionHeading>{heading}</SectionHeading>
      {/* A long history scrolls inside the card instead of stretching its row of the page. */}
      <ul className="today-rows recent-days" tabIndex={0} aria-label={`${heading}, day by day`}>
        {days.map((day, index) => (
          <li key={`${day.date}-${index}`} className="recent-day">
            <span className="recent-day-date">{shortDateOf(day.date)}</span>
            <span className="recent-day-metrics">
              {METRICS.map(([key, unit]) => {
                const value = day[key];
                return isNumber(value) ? <Metric key={key} value={groupedNumber(value)} unit={unit} /> : null;
              })}
            </span>
          </li>
        ))}
      </ul>
    </Card>
  );
}
