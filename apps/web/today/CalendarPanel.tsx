import { useState } from "react";
import type { CalendarDay, CalendarSnapshot, FreeSlot } from "../service/dashboard";
import { Card, Chip, classNames, SectionHeading, Stat } from "../shell/kit";

const STRIP_DAYS = 8;
const LISTED_EVENTS = 8;

export function dayLine(eventCount: number): string {
  if (eventCount <= 0) return "A blank canvas. Make it a small experiment.";
  if (eventCount <= 2) return "A quiet day. Room to listen.";
  if (eventCount <= 5) return "A few anchors, then space between.";
  return "A full plate. Pace the in-between.";
}

const slotText = (slot: FreeSlot) => `${slot.start_time}-${slot.end_time} free`;

function StripDay({ day, picked, first, onPick }: { day: CalendarDay; picked: boolean; first: boolean; onPick: () => void }) {
  const busy = day.events.length > 0 || day.event_count > 0;
  return (
    <button
      type="button"
      aria-pressed={picked}
      className={classNames(
        "strip-day",
        picked ? "strip-day-picked" : first ? "strip-day-first" : busy ? "strip-day-busy" : "strip-day-free",
      )}
      onClick={onPick}
    >
      <span className="strip-day-label">{day.label.slice(0, 3)}</span>
      <span className="strip-day-number">{day.date.slice(8, 10)}</span>
      <span className={busy ? "strip-day-dot strip-day-dot-busy" : "strip-day-dot"} />
    </button>
  );
}

/** "Your day": a strip of up to eight days and the events of the one picked. */
export function CalendarPanel({ calendar, className }: { calendar: CalendarSnapshot | null; className?: string }) {
  const [pickedDate, setPickedDate] = useState(calendar?.today.date ?? "");
  if (!calendar) return null;
  const strip = [calendar.today, ...calendar.next_days].slice(0, STRIP_DAYS);
  const picked = strip.find((day) => day.date === pickedDate) ?? calendar.today;
  const isToday = picked.date === calendar.today.date;
  const events = picked.events.slice(0, LISTED_EVENTS);
  const [firstSlot, secondSlot] = picked.free_slots;

  return (
    <Card className={className} aria-label="Your day">
      <div className="today-panel-head">
        <SectionHeading>Your day</SectionHeading>
        <Stat size="sm" tone="accent" align="end" value={picked.event_count} label={picked.load} />
      </div>
      <p className="calendar-line">{dayLine(picked.event_count)}</p>
      <div className="calendar-strip">
        {strip.map((day, index) => (
          <StripDay
            key={`${day.date}-${index}`}
            day={day}
            first={index === 0}
            picked={day === picked}
            onPick={() => setPickedDate(day.date)}
          />
        ))}
      </div>
      <div className="calendar-day">
        <div className="today-panel-head">
          <span className="calendar-day-name">{isToday ? "Today" : picked.label}</span>
          {firstSlot ? <span className="today-small-caps">{slotText(firstSlot)}</span> : null}
        </div>
        {events.length > 0 ? (
          <ul className="calendar-events">
            {events.map((event, index) => (
              <li key={`${event.id}-${index}`} className="calendar-event">
                <span className="calendar-event-times">
                  <span>{event.start_time}</span>
                  <span className="today-muted">{event.end_time}</span>
                </span>
                <span className="calendar-event-body">
                  <span className="today-ellipsis calendar-event-title">{event.title}</span>
                  <span className="today-muted">
                    {event.duration_min}min · {event.kind.replaceAll("_", " ")}
                  </span>
                </span>
              </li>
            ))}
          </ul>
        ) : (
          <div className="calendar-empty">
            <p>No timed events for {isToday ? "today" : picked.label}.</p>
            {firstSlot && secondSlot ? (
              <div className="profile-chips">
                <Chip tone="good">{slotText(firstSlot)}</Chip>
                <Chip tone="good">{slotText(secondSlot)}</Chip>
              </div>
            ) : null}
          </div>
        )}
      </div>
    </Card>
  );
}
