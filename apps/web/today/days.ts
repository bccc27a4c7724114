import type { DashboardSnapshot, GarminDay, GarminSnapshot } from "../service/dashboard";

// Which Garmin day the page describes: the snapshot's own day when the watch recorded it, else the
// latest day that holds anything.

/** A day holds data when any member besides its date carries a value. */
export function hasData(day: GarminDay): boolean {
  return Object.entries(day).some(([key, value]) => key !== "date" && value !== undefined && value !== null);
}

export function focusDay(snapshot: DashboardSnapshot): GarminDay | null {
  const days = snapshot.garmin.daily_data;
  const matching = days.find((day) => day.date === snapshot.date) ?? days.at(-1);
  if (matching && hasData(matching)) return matching;
  return days.findLast(hasData) ?? null;
}

/** Nothing at all from Garmin: no day with data, no activity, an empty profile. */
export function hasNoGarmin(garmin: GarminSnapshot): boolean {
  return (
    !garmin.daily_data.some(hasData) &&
    garmin.recent_activities.length === 0 &&
    Object.values(garmin.profile).every((value) => value === undefined)
  );
}
