import type { GarminProfile } from "../service/dashboard";
import { Card, Chip, SectionHeading } from "../shell/kit";
import { LabelledValues } from "./LabelledValues";
import { isNumber } from "./texts";

// The watch labels its records by position, whatever each record's type says.
const RECORD_TILES = [
  { label: "1K", kind: "time" },
  { label: "1 mile", kind: "time" },
  { label: "5K", kind: "time" },
  { label: "Longest run", kind: "distance" },
] as const;

const RACES = [
  ["5K", "time5K"],
  ["10K", "time10K"],
  ["Half", "timeHalfMarathon"],
  ["Marathon", "timeMarathon"],
] as const;

const two = (value: number) => String(value).padStart(2, "0");

/** Seconds as h:mm:ss from an hour on, else m:ss. */
export function recordTime(seconds: number): string {
  const total = Math.round(seconds);
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  return hours > 0 ? `${hours}:${two(minutes)}:${two(total % 60)}` : `${minutes}:${two(total % 60)}`;
}

export function profileRows(profile: GarminProfile): [string, string][] {
  const rows: [string, string][] = [];
  const { fitnessAge, chronologicalAge, vo2Max, trainingStatusLabel, trainingLoadLabel } = profile;
  if (isNumber(fitnessAge) && isNumber(chronologicalAge)) rows.push(["Fitness age", `${fitnessAge} (of ${chronologicalAge})`]);
  if (isNumber(vo2Max)) rows.push(["VO2 Max", String(vo2Max)]);
  if (trainingStatusLabel) {
    rows.push(["Training status", trainingLoadLabel ? `${trainingStatusLabel} · ${trainingLoadLabel}` : trainingStatusLabel]);
  }
  if (isNumber(profile.weightKg)) {
    const extras = [
      isNumber(profile.bodyFatPct) ? `${profile.bodyFatPct}% fat` : null,
      isNumber(profile.bmi) ? `BMI ${profile.bmi}` : null,
    ].filter((extra) => extra !== null);
    rows.push(["Body", [`${profile.weightKg}kg`, ...extras].join(" · ")]);
  }
  const { hydrationMl, hydrationGoalMl } = profile;
  if (isNumber(hydrationMl)) {
    rows.push(["Hydration", `${hydrationMl}ml${isNumber(hydrationGoalMl) ? ` / ${hydrationGoalMl}ml goal` : ""}`]);
  } else if (isNumber(hydrationGoalMl)) {
    rows.push(["Hydration goal", `${(hydrationGoalMl / 1000).toFixed(1)} L`]);
  }
  return rows;
}

export function ProfilePanel({ profile, className }: { profile: GarminProfile; className?: string }) {
  const rows = profileRows(profile);
  const races = RACES.flatMap(([label, key]) => (profile.racePredictions?.[key] ? [`${label} ${profile.racePredictions[key]}`] : []));
  const goals = profile.activeGoals ?? [];
  const records = (profile.personalRecords ?? []).slice(0, RECORD_TILES.length);
  if (rows.length === 0 && races.length === 0 && goals.length === 0 && records.length === 0) return null;
  return (
    <Card className={className} aria-label="Profile">
      <SectionHeading>Profile</SectionHeading>
      <LabelledValues entries={rows} className="today-rows profile-rows" />
      {races.length > 0 ? (
        <div className="profile-group">
          <p className="today-caption-label">Race predictions</p>
          <div className="profile-chips">
            {races.map((race) => (
              <Chip key={race} tone="accent">
                {race}
              </Chip>
            ))}
          </div>
        </div>
      ) : null}
      {goals.length > 0 ? (
        <div className="profile-group">
          <p className="today-caption-label">Active goals</p>
          <ul className="profile-goals">
            {goals.map((goal, index) => (
              <li key={`${goal.type}-${index}`}>
                {goal.type}: {goal.current}
                <span className="today-muted">/{goal.target}</span>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      {records.length > 0 ? (
        <div className="profile-group">
          <p className="today-caption-label">Personal records</p>
          <div className="profile-records">
            {records.map((record, index) => {
              const tile = RECORD_TILES[index]!;
              return (
                <div key={tile.label} className="profile-record">
                  <span className="today-small-caps">{tile.label}</span>
                  <span className="profile-record-value">
                    {tile.kind === "time" ? recordTime(record.value) : `${(record.value / 1000).toFixed(2)} km`}
                  </span>
                </div>
              );
            })}
          </div>
        </div>
      ) : null}
    </Card>
  );
}
