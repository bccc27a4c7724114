import { z } from "zod";
import { serviceClient, type ServiceClient } from "./client";
import { ScreenTimeSummary } from "./screentime";
import { count, dateTime, nonNegative } from "./values";

export { AppUsage, ScreenTimeDay, ScreenTimeSummary } from "./screentime";

// One day of the user's health and schedule data, as the Today view reads it. Records passed through
// from outside sources keep their snake_case keys.

const measure = z.number().optional();

export const GarminDay = z.object({
  date: z.string(),
  totalSteps: measure,
  restingHeartRate: measure,
  averageStressLevel: measure,
  maxStressLevel: measure,
  bodyBatteryHighestValue: measure,
  bodyBatteryLowestValue: measure,
  bodyBatteryAtWakeTime: measure,
  sleepingSeconds: measure,
  activeKilocalories: measure,
  averageSpo2: measure,
  lowestSpo2: measure,
  vigorousIntensityMinutes: measure,
  moderateIntensityMinutes: measure,
  totalDistanceMeters: measure,
  floorsAscended: measure,
  sedentarySeconds: measure,
  avgWakingRespirationValue: measure,
  lastSevenDaysAvgRestingHeartRate: measure,
  sleepScore: measure,
  sleep_deepSleepSeconds: measure,
  sleep_lightSleepSeconds: measure,
  sleep_remSleepSeconds: measure,
  sleep_awakeSleepSeconds: measure,
  sleep_avgSleepStress: measure,
  sleep_avgHeartRate: measure,
  overnightHrv: measure,
  sleepBatteryCharge: measure,
  readinessScore: measure,
  readinessLevel: z.string().optional(),
  trainingStatusLabel: z.string().optional(),
  trainingLoadLabel: z.string().optional(),
});
export type GarminDay = z.infer<typeof GarminDay>;

export const GarminActivity = z.object({
  name: z.string(),
  type: z.string(),
  date: z.string(),
  distance_km: z.number(),
  duration_min: z.number(),
  averageHR: measure,
  maxHR: measure,
  vO2MaxValue: measure,
  aerobicTrainingEffect: measure,
  anaerobicTrainingEffect: measure,
  avgPower: measure,
  calories: measure,
  averageRunningCadenceInStepsPerMinute: measure,
  elevationGain: measure,
});
export type GarminActivity = z.infer<typeof GarminActivity>;

export const RacePredictions = z.object({
  time5K: z.string().optional(),
  time10K: z.string().optional(),
  timeHalfMarathon: z.string().optional(),
  timeMarathon: z.string().optional(),
});
export type RacePredictions = z.infer<typeof RacePredictions>;

export const GarminGoal = z.object({ type: z.string(), target: z.number(), current: z.number() });
export type GarminGoal = z.infer<typeof GarminGoal>;

export const PersonalRecord = z.object({ type: z.string(), value: z.number() });
export type PersonalRecord = z.infer<typeof PersonalRecord>;

export const GarminProfile = z.object({
  chronologicalAge: measure,
  fitnessAge: measure,
  vo2Max: measure,
  trainingStatusLabel: z.string().optional(),
  trainingLoadLabel: z.string().optional(),
  racePredictions: RacePredictions.optional(),
  weightKg: measure,
  bodyFatPct: measure,
  bmi: measure,
  activeGoals: z.array(GarminGoal).optional(),
  personalRecords: z.array(PersonalRecord).optional(),
  hydrationMl: measure,
  hydrationGoalMl: measure,
});
export type GarminProfile = z.infer<typeof GarminProfile>;

export const GarminSnapshot = z.object({
  daily_data: z.array(GarminDay),
  recent_activities: z.array(GarminActivity),
  profile: GarminProfile,
});
export type GarminSnapshot = z.infer<typeof GarminSnapshot>;

export const CalendarEvent = z.object({
  id: z.string(),
  title: z.string(),
  start: dateTime,
  end: dateTime,
  start_time: z.string(),
  end_time: z.string(),
  duration_min: nonNegative,
  attendee_count: count,
  kind: z.enum(["event", "meeting", "one_on_one", "focus"]),
});
export type CalendarEvent = z.infer<typeof CalendarEvent>;

export const FreeSlot = z.object({
  start: dateTime,
  end: dateTime,
  start_time: z.string(),
  end_time: z.string(),
  duration_min: nonNegative,
});
export type FreeSlot = z.infer<typeof FreeSlot>;

export const CalendarDay = z.object({
  date: z.string(),
  label: z.string(),
  events: z.array(CalendarEvent),
  free_slots: z.array(FreeSlot),
  event_count: count,
  busy_minutes: nonNegative,
  load: z.enum(["light", "normal", "heavy"]),
});
export type CalendarDay = z.infer<typeof CalendarDay>;

export const WeekdayLoad = z.object({
  weekday: z.string(),
  avg_events: nonNegative,
  avg_busy_minutes: nonNegative,
});
export type WeekdayLoad = z.infer<typeof WeekdayLoad>;

export const WeeklyPattern = z.object({
  days: z.array(WeekdayLoad),
  heaviest_day: WeekdayLoad.nullable(),
  lightest_day: WeekdayLoad.nullable(),
});
export type WeeklyPattern = z.infer<typeof WeeklyPattern>;

export const CalendarSnapshot = z.object({
  today: CalendarDay,
  next_days: z.array(CalendarDay),
  weekly_pattern: WeeklyPattern.nullable(),
});
export type CalendarSnapshot = z.infer<typeof CalendarSnapshot>;

const optionalAmount = nonNegative.optional();
const optionalFlag = z.boolean().optional();
const optionalLabel = z.string().nullable().optional();

export const StravaAthlete = z.object({
  id: z.number().int(),
  username: optionalLabel,
  firstname: optionalLabel,
  lastname: optionalLabel,
  city: optionalLabel,
  country: optionalLabel,
  sex: optionalLabel,
  profile: z.url().nullable().optional(),
});
export type StravaAthlete = z.infer<typeof StravaAthlete>;

export const StravaActivity = z.object({
  id: z.number().int(),
  name: z.string(),
  type: optionalLabel,
  sport_type: z.string(),
  start_date: dateTime,
  start_date_local: z.string(),
  distance_m: optionalAmount,
  moving_time_s: optionalAmount,
  elapsed_time_s: optionalAmount,
  total_elevation_gain_m: optionalAmount,
  average_speed_mps: optionalAmount,
  max_speed_mps: optionalAmount,
  average_heartrate: optionalAmount,
  max_heartrate: optionalAmount,
  suffer_score: nonNegative.nullable().optional(),
  calories: optionalAmount,
  private: optionalFlag,
  trainer: optionalFlag,
  commute: optionalFlag,
  has_heartrate: optionalFlag,
});
export type StravaActivity = z.infer<typeof StravaActivity>;

export const StravaTotals = z.object({
  count,
  distance_m: nonNegative,
  moving_time_s: nonNegative,
  elevation_gain_m: nonNegative,
});
export type StravaTotals = z.infer<typeof StravaTotals>;

export const StravaWeeklySummary = z.object({
  since: z.string(),
  activities: count,
  distance_m: nonNegative,
  moving_time_s: nonNegative,
  elevation_gain_m: nonNegative,
  by_sport: z.record(z.string(), StravaTotals),
});
export type StravaWeeklySummary = z.infer<typeof StravaWeeklySummary>;

const totals = StravaTotals.nullable();

export const StravaStats = z.object({
  recent_run_totals: totals,
  ytd_run_totals: totals,
  all_run_totals: totals,
  recent_ride_totals: totals,
  ytd_ride_totals: totals,
  all_ride_totals: totals,
  biggest_ride_distance_m: nonNegative.nullable(),
  biggest_climb_elevation_gain_m: nonNegative.nullable(),
});
export type StravaStats = z.infer<typeof StravaStats>;

export const StravaSnapshot = z.object({
  athlete: StravaAthlete,
  recent_activities: z.array(StravaActivity),
  latest_activity: StravaActivity.nullable().default(null),
  weekly_summary: StravaWeeklySummary,
  stats: StravaStats.nullable(),
  scopes: z.array(z.string()),
});
export type StravaSnapshot = z.infer<typeof StravaSnapshot>;

export const DashboardSnapshot = z.object({
  date: z.string(),
  garmin: GarminSnapshot,
  screentime: ScreenTimeSummary.nullable(),
  calendar: CalendarSnapshot.nullable(),
  strava: StravaSnapshot.nullable(),
});
export type DashboardSnapshot = z.infer<typeof DashboardSnapshot>;

const DASHBOARD_PATH = "/api/dashboard";

/** The snapshot of one day (YYYY-MM-DD, sent as given); a failure names the path without its query. */
export async function getDashboardSnapshot(
  date: string,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<DashboardSnapshot> {
  const response = await client.send(`${DASHBOARD_PATH}?date=${encodeURIComponent(date)}`, { signal });
  return DashboardSnapshot.parse(await client.readJson(response, "GET", DASHBOARD_PATH));
}
