import { memo, useMemo, useState } from "react";
import type { DashboardSnapshot, GarminDay } from "../service/dashboard";
import { localDateKey } from "../shell/dates";
import { Card, ErrorCard, SectionHeading, SkeletonCard } from "../shell/kit";
import { CalendarPanel } from "./CalendarPanel";
import { DatePicker } from "./DatePicker";
import { focusDay, hasNoGarmin } from "./days";
import { EnergyStressPanel } from "./EnergyStressPanel";
import { Hero } from "./Hero";
import { MovementPanel } from "./MovementPanel";
import { ProfilePanel } from "./ProfilePanel";
import { RecentDaysPanel } from "./RecentDaysPanel";
import { ScreenTimePanel } from "./ScreenTimePanel";
import { SleepPanel } from "./SleepPanel";
import { StravaPanel } from "./StravaPanel";
import { TrainingPanel } from "./TrainingPanel";
import { useDashboardSnapshot } from "./useDashboardSnapshot";
import { useLocalClock } from "./useLocalClock";
import "./today.css";

function NoGarminNotice() {
  return (
    <Card className="no-garmin today-span-12" aria-label="No Garmin data yet">
      <SectionHeading>No Garmin data yet</SectionHeading>
      <p className="type-small-body">
        Session is valid but the bridge returned nothing for this date. Usually means Garmin hasn&apos;t synced today yet,
        or a 429 is still in effect from earlier.
      </p>
    </Card>
  );
}

// The panels change only with the snapshot, so the minute clock redraws the hero alone.
const TodayPanels = memo(function TodayPanels({ snapshot, focus }: { snapshot: DashboardSnapshot; focus: GarminDay | null }) {
  const { garmin } = snapshot;
  return (
    <>
      <SleepPanel day={focus} className="today-span-7" />
      <ProfilePanel profile={garmin.profile} className="today-span-5" />
      <EnergyStressPanel day={focus} className="today-span-12" />
      <MovementPanel day={focus} days={garmin.daily_data} className="today-span-7" />
      <RecentDaysPanel days={garmin.daily_data} className="today-span-5" />
      <TrainingPanel activities={garmin.recent_activities} className="today-span-12" />
      <StravaPanel strava={snapshot.strava} className="today-span-12" />
      <ScreenTimePanel screentime={snapshot.screentime} date={snapshot.date} className="today-span-12" />
    </>
  );
});

function TodayPage({ snapshot, loadId, now }: { snapshot: DashboardSnapshot; loadId: number; now: Date }) {
  const focus = useMemo(() => focusDay(snapshot), [snapshot]);
  const noGarmin = useMemo(() => hasNoGarmin(snapshot.garmin), [snapshot]);
  return (
    <>
      <Hero date={snapshot.date} focus={focus} days={snapshot.garmin.daily_data} now={now} />
      {/* A newly loaded snapshot starts the strip over at its own today. */}
      <CalendarPanel key={loadId} calendar={snapshot.calendar} className="today-span-12" />
      {noGarmin ? <NoGarminNotice /> : null}
      <TodayPanels snapshot={snapshot} focus={focus} />
    </>
  );
}

export default function TodayView() {
  const now = useLocalClock();
  // Until the user picks a day the page follows the local date, so a window left open overnight moves on.
  const [picked, setPicked] = useState<string | null>(null);
  const selected = picked ?? localDateKey(now);
  const load = useDashboardSnapshot(selected);

  return (
    <div className="today-view">
      <div className="today-picker-row today-span-12">
        <DatePicker value={selected} onChange={setPicked} />
      </div>
      {load.status === "loading" ? (
        <div className="today-span-12" aria-busy="true">
          <SkeletonCard />
        </div>
      ) : load.status === "error" ? (
        <div className="today-span-12">
          <ErrorCard>{load.message}</ErrorCard>
        </div>
      ) : (
        <TodayPage snapshot={load.snapshot} loadId={load.loadId} now={now} />
      )}
    </div>
  );
}
