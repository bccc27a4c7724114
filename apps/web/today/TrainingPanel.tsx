import { useId } from "react";
import type { GarminActivity } from "../service/dashboard";
import { formatMinutesSeconds, formatPace } from "../shell/dates";
import { Card, Chip, type ChipTone, SectionHeading } from "../shell/kit";
import { SPARKLINE, sparkline } from "./geometry";
import { isNumber, shortDateOf } from "./texts";

const LISTED_ACTIVITIES = 30;

const EFFECT_BANDS: { below: number; label: string; tone: ChipTone }[] = [
  { below: 1, label: "Recovery", tone: "default" },
  { below: 2, label: "Minor", tone: "default" },
  { below: 3, label: "Maintaining", tone: "default" },
  { below: 4, label: "Improving", tone: "good" },
  { below: 5, label: "Highly improving", tone: "accent" },
  { below: Infinity, label: "Overreaching", tone: "warn" },
];

export const effectBand = (value: number) => EFFECT_BANDS.find((band) => value < band.below) ?? EFFECT_BANDS[5]!;

function Vo2Trend({ activities }: { activities: GarminActivity[] }) {
  const gradientId = useId();
  const values = activities.map((activity) => activity.vO2MaxValue).filter(isNumber).reverse();
  if (values.length < 2) return null;
  const { points, line, area } = sparkline(values);
  const last = points[points.length - 1]!;
  return (
    <div className="vo2-trend">
      <div>
        <span className="today-small-caps">VO₂ Max trend</span>
        <p className="today-caption">
          {values.length} runs · {Math.min(...values)}–{Math.max(...values)}
        </p>
      </div>
      <svg className="vo2-sparkline" viewBox={`0 0 ${SPARKLINE.width} ${SPARKLINE.height}`} preserveAspectRatio="none" aria-hidden="true">
        <defs>
          <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="var(--color-jade-dim)" stopOpacity={0.32} />
            <stop offset="100%" stopColor="var(--color-jade-dim)" stopOpacity={0} />
          </linearGradient>
        </defs>
        <path d={area} fill={`url(#${gradientId})`} />
        <path className="vo2-line" d={line} fill="none" stroke="var(--color-jade-deep)" strokeWidth={1.75} strokeLinecap="round" strokeLinejoin="round" />
        <circle cx={last.x} cy={last.y} r={3} fill="var(--color-jade-deep)" />
      </svg>
      <div className="vo2-latest">
        <span className="vo2-latest-value">{values[values.length - 1]}</span>
        <span className="today-small-caps">VO₂</span>
      </div>
    </div>
  );
}

function ActivityRow({ activity }: { activity: GarminActivity }) {
  const pace = formatPace(activity.distance_km, activity.duration_min);
  const extras = [
    isNumber(activity.averageHR) ? `HR ${activity.averageHR}${isNumber(activity.maxHR) ? `/${activity.maxHR}` : ""}` : null,
    isNumber(activity.calories) ? `${activity.calories} kcal` : null,
    isNumber(activity.averageRunningCadenceInStepsPerMinute)
      ? `${Math.round(activity.averageRunningCadenceInStepsPerMinute)} spm`
      : null,
    isNumber(activity.elevationGain) && activity.elevationGain > 0 ? `+${Math.round(activity.elevationGain)}m` : null,
  ].filter((extra) => extra !== null);
  const effect = activity.aerobicTrainingEffect;
  const band = isNumber(effect) ? effectBand(effect) : null;
  return (
    <li className="activity">
      <div className="activity-head">
        <span className="today-ellipsis activity-name">{activity.name}</span>
        <span className="today-muted">{shortDateOf(activity.date)}</span>
      </div>
      <div className="activity-figures">
        {isNumber(activity.distance_km) ? <span>{activity.distance_km.toFixed(2)} km</span> : null}
        {isNumber(activity.duration_min) ? <span>{formatMinutesSeconds(activity.duration_min)}</span> : null}
        {pace ? <span>{pace}</span> : null}
      </div>
      {extras.length > 0 || band ? (
        <div className="activity-extras">
          <span className="today-muted">{extras.join(" · ")}</span>
          {band && isNumber(effect) ? (
            <Chip tone={band.tone}>
              Aerobic {effect.toFixed(1)} · {band.label}
            </Chip>
          ) : null}
        </div>
      ) : null}
    </li>
  );
}

export function TrainingPanel({ activities, className }: { activities: GarminActivity[]; className?: string }) {
  if (activities.length === 0) return null;
  const listed = activities.slice(0, LISTED_ACTIVITIES);
  return (
    <Card tone="kelp" className={className} aria-label="Training">
      <SectionHeading>Training</SectionHeading>
      <Vo2Trend activities={activities} />
      <div className={listed.length > 4 ? "activity-scroll activity-scroll-long" : "activity-scroll"}>
        <ul className="today-rows activity-list" tabIndex={listed.length > 4 ? 0 : undefined} aria-label="Recent activities">
          {listed.map((activity, index) => (
            <ActivityRow key={`${activity.date}-${index}`} activity={activity} />
          ))}
        </ul>
      </div>
    </Card>
  );
}
