import type { GarminDay } from "../service/dashboard";
import { classNames, SectionHeading } from "../shell/kit";
import { HalfDial, type DialMarker } from "./HalfDial";
import { isNumber } from "./texts";

const STRESS_BANDS = [
  { below: 26, word: "Resting", colour: "var(--color-jade-deep)" },
  { below: 51, word: "Low", colour: "var(--color-jade-dim)" },
  { below: 76, word: "Medium", colour: "hsl(32, 50%, 45%)" },
  { below: Infinity, word: "High", colour: "hsl(10, 50%, 48%)" },
];

const STRESS_SEGMENTS = [
  { from: 0, to: 25, colour: "rgba(127,232,200,0.55)" },
  { from: 25, to: 50, colour: "rgba(127,232,200,0.32)" },
  { from: 50, to: 75, colour: "hsla(32, 55%, 60%, 0.42)" },
  { from: 75, to: 100, colour: "hsla(10, 55%, 60%, 0.42)" },
];

export function stressBand(level: number) {
  return STRESS_BANDS.find((band) => level < band.below) ?? STRESS_BANDS[STRESS_BANDS.length - 1]!;
}

export function energyLine(day: GarminDay): string {
  const wake = day.bodyBatteryAtWakeTime;
  const stress = day.averageStressLevel;
  if (isNumber(wake) && isNumber(stress) && wake >= 85 && stress < 26) return "Reservoirs full. Spend a little.";
  if (isNumber(wake) && wake >= 70) return "You woke with credit. Don’t blow it on noise.";
  if (isNumber(stress) && stress >= 60) return "The system is louder today. Move slower.";
  if (isNumber(wake) && wake < 40) return "Lighter on reserves. Choose what costs you.";
  return "What you woke with. What it’s asking back.";
}

function BodyBattery({ day }: { day: GarminDay }) {
  const { bodyBatteryAtWakeTime: wake, bodyBatteryHighestValue: peak, bodyBatteryLowestValue: low } = day;
  const markers: DialMarker[] = [];
  if (isNumber(low)) markers.push({ value: low, label: `Low ${low}` });
  if (isNumber(peak)) markers.push({ value: peak, label: `Peak ${peak}` });
  return (
    <div className="energy-block">
      <span className="today-small-caps">Body Battery</span>
      {isNumber(wake) ? (
        <div className="energy-number">
          <span className="energy-value">{wake}</span>
          <span className="today-small-caps">at wake</span>
        </div>
      ) : isNumber(peak) ? (
        <div className="energy-number">
          <span className="energy-value energy-value-peak">{peak}</span>
        </div>
      ) : null}
      <HalfDial value={wake ?? peak ?? 50} colour="var(--color-jade-deep)" fill markers={markers} />
    </div>
  );
}

function Stress({ level, peak }: { level: number; peak: number | undefined }) {
  const band = stressBand(level);
  const markers: DialMarker[] = isNumber(peak) ? [{ value: Math.min(peak, 100), label: `Peak ${peak}`, faint: true }] : [];
  return (
    <div className="energy-block energy-block-stress">
      <span className="today-small-caps">Stress</span>
      <div className="energy-number" style={{ color: band.colour }}>
        <span className="energy-value" style={{ color: band.colour }}>
          {level}
        </span>
        <span className="today-small-caps" style={{ color: band.colour }}>
          {band.word}
        </span>
      </div>
      <HalfDial value={level} colour={band.colour} segments={STRESS_SEGMENTS} markers={markers} />
    </div>
  );
}

export function EnergyStressPanel({ day, className }: { day: GarminDay | null; className?: string }) {
  if (!day) return null;
  const batteryValues = [day.bodyBatteryHighestValue, day.bodyBatteryLowestValue, day.bodyBatteryAtWakeTime];
  const hasBattery = batteryValues.some(isNumber);
  if (!hasBattery && !isNumber(day.averageStressLevel)) return null;
  return (
    <section className={classNames("energy-panel", className)} aria-label="Energy & Stress">
      <div className="today-panel-head">
        <SectionHeading>Energy &amp; Stress</SectionHeading>
        {isNumber(day.avgWakingRespirationValue) ? (
          <span className="today-small-caps">{day.avgWakingRespirationValue} br/min waking</span>
        ) : null}
      </div>
      <p className="energy-line">{energyLine(day)}</p>
      <div className="energy-blocks">
        {hasBattery ? <BodyBattery day={day} /> : null}
        {isNumber(day.averageStressLevel) ? <Stress level={day.averageStressLevel} peak={day.maxStressLevel} /> : null}
      </div>
    </section>
  );
}
