import type { GarminDay } from "../service/dashboard";
import { formatDuration } from "../shell/dates";
import { Card, SectionHeading, Stat } from "../shell/kit";
import { LabelledValues } from "./LabelledValues";
import { groupedNumber, isNumber } from "./texts";

const WEEKLY_TARGET = 150;

/** Intensity minutes over every listed day, a vigorous minute counting as two. */
export function intensityTotal(days: GarminDay[]): number {
  return days.reduce((sum, day) => sum + 2 * (day.vigorousIntensityMinutes ?? 0) + (day.moderateIntensityMinutes ?? 0), 0);
}

function WeeklyIntensity({ day, days }: { day: GarminDay; days: GarminDay[] }) {
  const total = intensityTotal(days);
  const full = total >= WEEKLY_TARGET;
  return (
    <div className="movement-intensity">
      <div className="today-panel-head">
        <span className="today-small-caps">Weekly intensity · WHO 150</span>
        <span className="movement-intensity-total">
          {total}/{WEEKLY_TARGET}m
        </span>
      </div>
      <div className="today-track movement-track">
        <div
          className={full ? "movement-fill movement-fill-full" : "movement-fill"}
          style={{ width: `${Math.min((total / WEEKLY_TARGET) * 100, 100)}%` }}
        />
      </div>
      <p className="today-caption">
        Today: vigorous {day.vigorousIntensityMinutes ?? 0}m · moderate {day.moderateIntensityMinutes ?? 0}m
      </p>
    </div>
  );
}

export function MovementPanel({ day, days, className }: { day: GarminDay | null; days: GarminDay[]; className?: string }) {
  if (!day || ![day.totalSteps, day.totalDistanceMeters, day.activeKilocalories].some(isNumber)) return null;
  const footer: [string, string][] = [];
  if (isNumber(day.floorsAscended)) footer.push(["Floors", String(Math.round(day.floorsAscended))]);
  if (isNumber(day.sedentarySeconds)) footer.push(["Sedentary", formatDuration(day.sedentarySeconds)]);
  return (
    <Card className={className} aria-label="Movement">
      <SectionHeading>Movement</SectionHeading>
      <div className="movement-stats">
        {isNumber(day.totalSteps) ? <Stat size="md" value={groupedNumber(day.totalSteps)} label="steps" /> : null}
        {isNumber(day.totalDistanceMeters) ? (
          <Stat size="md" value={(day.totalDistanceMeters / 1000).toFixed(2)} label="km" />
        ) : null}
        {isNumber(day.activeKilocalories) ? (
          <Stat size="md" value={groupedNumber(day.activeKilocalories)} label="active kcal" />
        ) : null}
      </div>
      {isNumber(day.vigorousIntensityMinutes) || isNumber(day.moderateIntensityMinutes) ? (
        <WeeklyIntensity day={day} days={days} />
      ) : null}
      <LabelledValues entries={footer} className="today-footer" />
    </Card>
  );
}
