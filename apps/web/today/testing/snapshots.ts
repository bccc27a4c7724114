import type { DashboardSnapshot, GarminDay } from "../../service/dashboard";

// Small snapshots for the Today tests: a full day to start from, changed per case.

export function garminDay(date: string, values: Partial<GarminDay> = {}): GarminDay {
  return {
    date,
    totalSteps: 8000,
    restingHeartRate: 52,
    overnightHrv: 60,
    readinessScore: 70,
    bodyBatteryAtWakeTime: 70,
    averageStressLevel: 30,
    sleep_deepSleepSeconds: 5400,
    sleep_lightSleepSeconds: 14400,
    sleep_remSleepSeconds: 5400,
    sleep_awakeSleepSeconds: 1800,
    ...values,
  };
}

export function calendarDay(date: string, label: string, events = 1): NonNullable<DashboardSnapshot["calendar"]>["today"] {
  return {
    date,
    label,
    events: Array.from({ length: events }, (_, i) => ({
      id: `${date}-${i}`,
      title: `Meeting ${i + 1} on ${label}`,
      start: `${date}T09:00:00Z`,
      end: `${date}T09:30:00Z`,
      start_time: "09:00",
      end_time: "09:30",
      duration_min: 30,
      attendee_count: 2,
      kind: "one_on_one" as const,
    })),
    free_slots: [],
    event_count: events,
    busy_minutes: events * 30,
    load: "normal",
  };
}

export function snapshotOf(date: string, change: Partial<DashboardSnapshot> = {}): DashboardSnapshot {
  return {
    date,
    garmin: { daily_data: [garminDay(date)], recent_activities: [], profile: {} },
    screentime: null,
    calendar: { today: calendarDay(date, "Monday"), next_days: [calendarDay("2026-01-06", "Tuesday", 3)], weekly_pattern: null },
    strava: null,
    ...change,
  };
}
