import type { GarminDay } from "../service/dashboard";
import { formatDuration } from "../shell/dates";
import { Card, SectionHeading } from "../shell/kit";
import { RING, RING_CIRCUMFERENCE, ringArcs } from "./geometry";
import { LabelledValues } from "./LabelledValues";
import { isNumber } from "./texts";

const PHASES = [
  { key: "deep", source: "sleep_deepSleepSeconds", label: "Deep", colour: "var(--color-jade-deep)" },
  { key: "light", source: "sleep_lightSleepSeconds", label: "Light", colour: "var(--color-jade-dim)" },
  { key: "rem", source: "sleep_remSleepSeconds", label: "REM", colour: "var(--color-jade-soft)" },
  { key: "awake", source: "sleep_awakeSleepSeconds", label: "Awake", colour: "var(--color-moss-dim-2)" },
] as const;

function footerEntries(day: GarminDay): [string, string][] {
  const entries: [string, string | null][] = [
    ["Sleep HR", isNumber(day.sleep_avgHeartRate) ? `${day.sleep_avgHeartRate} bpm` : null],
    [
      "SpO₂",
      isNumber(day.averageSpo2)
        ? `${day.averageSpo2}%${isNumber(day.lowestSpo2) ? ` · low ${day.lowestSpo2}%` : ""}`
        : null,
    ],
    ["Sleep stress", isNumber(day.sleep_avgSleepStress) ? String(day.sleep_avgSleepStress) : null],
    ["Battery charge", isNumber(day.sleepBatteryCharge) ? `+${day.sleepBatteryCharge}` : null],
  ];
  return entries.filter((entry): entry is [string, string] => entry[1] !== null);
}

export function SleepPanel({ day, className }: { day: GarminDay | null; className?: string }) {
  if (!day || [day.sleep_deepSleepSeconds, day.sleep_lightSleepSeconds, day.sleep_remSleepSeconds].every((v) => !isNumber(v))) {
    return null;
  }
  const phases = PHASES.map((phase) => ({ ...phase, seconds: day[phase.source] ?? 0 }));
  const total = phases.reduce((sum, phase) => sum + phase.seconds, 0);
  if (total <= 0) return null;
  const colourOf = Object.fromEntries(PHASES.map((phase) => [phase.key, phase.colour]));
  const footer = footerEntries(day);
  const centre = RING.size / 2;

  return (
    <Card tone="jade" className={className} aria-label="Sleep">
      <div className="today-panel-head">
        <SectionHeading>Sleep</SectionHeading>
        <span className="today-small-caps">last night</span>
      </div>
      <div className="sleep-body">
        <div className="sleep-ring">
          <svg width={RING.size} height={RING.size} viewBox={`0 0 ${RING.size} ${RING.size}`} aria-hidden="true">
            <circle cx={centre} cy={centre} r={RING.radius} fill="none" stroke="rgba(20,70,59,0.07)" strokeWidth={RING.width} />
            <g transform={`rotate(-90 ${centre} ${centre})`}>
              {ringArcs(phases).map((arc) => (
                <circle
                  key={arc.key}
                  data-phase={arc.key}
                  cx={centre}
                  cy={centre}
                  r={RING.radius}
                  fill="none"
                  stroke={colourOf[arc.key]}
                  strokeWidth={RING.width}
                  strokeLinecap="butt"
                  strokeDasharray={`${arc.length} ${RING_CIRCUMFERENCE - arc.length}`}
                  strokeDashoffset={-arc.offset}
                />
              ))}
            </g>
          </svg>
          <div className="sleep-ring-centre">
            <span className="today-small-caps">asleep</span>
            <span className="sleep-ring-total">{formatDuration(total)}</span>
          </div>
        </div>
        <div className="sleep-detail">
          {isNumber(day.sleepScore) ? (
            <div className="sleep-score">
              <span className="sleep-score-value">{day.sleepScore}</span>
              <span className="today-small-caps">score</span>
            </div>
          ) : null}
          <ul className="sleep-phases">
            {phases.map((phase) => (
              <li key={phase.key}>
                <span className="sleep-phase-dot" style={{ background: phase.colour }} />
                <span className="sleep-phase-label">{phase.label}</span>
                <span className="sleep-phase-value">
                  {formatDuration(phase.seconds)} <span className="sleep-phase-share">{Math.round((phase.seconds / total) * 100)}%</span>
                </span>
              </li>
            ))}
          </ul>
        </div>
      </div>
      <LabelledValues entries={footer} className="today-footer" />
    </Card>
  );
}
