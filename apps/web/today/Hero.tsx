import type { GarminDay } from "../service/dashboard";
import { formatClock, formatLongDate, localDateKey, parseDateKey } from "../shell/dates";
import { headline, vitals } from "./hero";
import { shortDateOf } from "./texts";

/** "Today · 07:05" for today's snapshot, else "MONDAY, JANUARY 6", else the date text as it came. */
export function dateLineText(date: string, now: Date): string {
  if (date === localDateKey(now)) return `Today · ${formatClock(now)}`;
  const day = parseDateKey(date.slice(0, 10));
  return day ? formatLongDate(day).toUpperCase() : date;
}

export function Hero({ date, focus, days, now }: { date: string; focus: GarminDay | null; days: GarminDay[]; now: Date }) {
  const [first, second] = headline(focus);
  const signs = vitals(focus, days);
  return (
    <header className="today-hero today-span-12">
      <p className="hero-date-line">
        <span className="hero-date-mark" aria-hidden="true">
          ◇
        </span>
        <span className="hero-date-text">{dateLineText(date, now)}</span>
        {focus && focus.date !== date ? <em className="hero-last-sync"> · last sync {shortDateOf(focus.date)}</em> : null}
      </p>
      <h1 className="hero-headline">
        <span className="hero-headline-first">{first}</span>
        <span className="hero-headline-second">{second}</span>
      </h1>
      {signs.length > 0 ? (
        <dl className="hero-vitals">
          {signs.map((sign) => (
            <div key={sign.label} className="hero-vital">
              <dt className="today-small-caps">{sign.label}</dt>
              <dd className="hero-vital-value">
                {sign.parts.map((part) => (
                  <span key={part.unit}>
                    {part.value}
                    <span className="hero-vital-unit">{part.unit}</span>
                  </span>
                ))}
              </dd>
              {sign.note ? <dd className="hero-vital-note">{sign.note}</dd> : null}
            </div>
          ))}
        </dl>
      ) : null}
    </header>
  );
}
