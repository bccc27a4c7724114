import { useId, useRef, useState, type ReactNode } from "react";
import { ageOnUtcCalendar, todayOnUtcCalendar } from "./age";
import { DEFAULT_HEAVY_WORKDAYS, DEFAULT_TRAINING_DAYS, deviceTimeZone, type CalibrationDraft } from "./draft";
import { weekdayLetters } from "./options";
import { Pictogram } from "./pictograms";
import { questionFrameProps } from "./questionFrame";
import { SleepSlider } from "./SleepSlider";
import { sleepWindowOf, twelveHourText, windowLengthText, windowOnAxis } from "./sleepAxis";
import { StepFrame } from "./StepFrame";
import type { CalibrationFlow } from "./useCalibrationFlow";
import type { BiologicalSex } from "../service/account";
import { WEEKDAY_NAMES } from "../shell/dates";

type Change = (change: (current: CalibrationDraft) => CalibrationDraft) => void;

function Panel({ title, readout, children }: { title: string; readout?: string; children: ReactNode }) {
  const titleId = useId();
  return (
    <section className="context-panel" aria-labelledby={titleId}>
      <div className="context-panel-head">
        <h2 id={titleId}>{title}</h2>
        {readout && <span className="context-panel-readout">{readout}</span>}
      </div>
      {children}
    </section>
  );
}

function BirthDatePanel({ dob, onChange }: { dob: string | null; onChange: (dob: string | null) => void }) {
  const field = useRef<HTMLInputElement>(null);
  const age = dob === null ? null : ageOnUtcCalendar(dob);
  const openPicker = () => {
    try {
      field.current?.showPicker();
    } catch {
      // Engines without a picker (or without a user gesture) leave the field to be typed in.
    }
  };
  return (
    <Panel title="When were you born?" readout={age === null ? undefined : `${age} yrs`}>
      <div className="birth-date">
        <input
          ref={field}
          type="date"
          aria-label="Date of birth"
          max={todayOnUtcCalendar()}
          value={dob ?? ""}
          onClick={openPicker}
          onChange={(event) => onChange(event.target.value === "" ? null : event.target.value)}
        />
        <button type="button" tabIndex={-1} aria-label="Open date picker" onClick={openPicker}>
          <Pictogram name="calendar" size={18} strokeWidth={3} />
        </button>
      </div>
    </Panel>
  );
}

function SexPanel({ value, onChange }: { value: BiologicalSex | null; onChange: (sex: BiologicalSex) => void }) {
  return (
    <Panel title="What is your biological sex?">
      <div className="sex-choice" role="group" aria-label="Biological sex">
        {(["male", "female"] as const).map((sex) => (
          <button key={sex} type="button" aria-pressed={value === sex} onClick={() => onChange(sex)}>
            {sex}
          </button>
        ))}
      </div>
    </Panel>
  );
}

function SleepPanel({ draft, change }: { draft: CalibrationDraft; change: Change }) {
  const window = windowOnAxis(draft.week.sleepWindow);
  const readout = `${twelveHourText(window.start)} → ${twelveHourText(window.end)} · ${windowLengthText(window)}`;
  return (
    <Panel title="Sleep window" readout={readout}>
      <SleepSlider
        value={window}
        onChange={(moved) =>
          change((current) => ({
            ...current,
            week: {
              ...current.week,
              timezone: current.week.timezone || deviceTimeZone(),
              sleepWindow: sleepWindowOf(moved),
            },
          }))
        }
      />
    </Panel>
  );
}

type DaysKey = "heavyWorkdays" | "trainingDays";

function DaysPanel({
  title,
  days,
  defaults,
  onChange,
}: {
  title: string;
  days: number[];
  defaults: number[];
  onChange: (days: number[]) => void;
}) {
  // Switching "No fixed schedule" off brings back the days last picked here.
  const [lastPicked, setLastPicked] = useState(() => (days.length > 0 ? days : defaults));
  const noSchedule = days.length === 0;
  const pick = (next: number[]) => {
    if (next.length > 0) setLastPicked(next);
    onChange(next);
  };
  return (
    <Panel title={title} readout={noSchedule ? undefined : `${days.length} / week`}>
      <label className="schedule-switch">
        <input
          type="checkbox"
          role="switch"
          checked={noSchedule}
          onChange={(event) => onChange(event.target.checked ? [] : lastPicked)}
        />
        <span className="schedule-switch-pill" aria-hidden="true" />
        No fixed schedule
      </label>
      <div className={`day-row${noSchedule ? " is-off" : ""}`} role="group" aria-label={title}>
        {weekdayLetters.map((letter, day) => (
          <button
            key={day}
            type="button"
            aria-label={WEEKDAY_NAMES[day]}
            aria-pressed={days.includes(day)}
            disabled={noSchedule}
            onClick={() =>
              pick(days.includes(day) ? days.filter((other) => other !== day) : [...days, day].sort((a, b) => a - b))
            }
          >
            {letter}
          </button>
        ))}
      </div>
    </Panel>
  );
}

export function ContextStep({ flow }: { flow: CalibrationFlow }) {
  const { draft, changeDraft } = flow;
  const setDays = (key: DaysKey) => (days: number[]) =>
    changeDraft((current) => ({ ...current, week: { ...current.week, [key]: days } }));
  return (
    <StepFrame
      {...questionFrameProps(flow, "context")}
      eyebrow="About you"
      title="Tell Kova a bit"
      accent="about you."
      body="A few basics so Kova can tailor health insights, and the recurring times it should plan around."
    >
      <fieldset className="calibration-fields context-panels" disabled={flow.loadState === "loading"}>
        {!flow.editing && (
          <>
            <BirthDatePanel dob={draft.dob} onChange={(dob) => changeDraft((current) => ({ ...current, dob }))} />
            <SexPanel
              value={draft.biologicalSex}
              onChange={(biologicalSex) => changeDraft((current) => ({ ...current, biologicalSex }))}
            />
          </>
        )}
        <SleepPanel draft={draft} change={changeDraft} />
        {/* Remounted once the stored answers are in, so "last picked" starts from the stored days. */}
        <DaysPanel
          key={`heavy-${flow.loadState}`}
          title="Heavy workdays"
          days={draft.week.heavyWorkdays}
          defaults={DEFAULT_HEAVY_WORKDAYS}
          onChange={setDays("heavyWorkdays")}
        />
        <DaysPanel
          key={`training-${flow.loadState}`}
          title="Training days"
          days={draft.week.trainingDays}
          defaults={DEFAULT_TRAINING_DAYS}
          onChange={setDays("trainingDays")}
        />
      </fieldset>
    </StepFrame>
  );
}
