// Ages as the date-of-birth field shows them, counted on the UTC calendar like the service does.

const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Whole years since `dob` on the UTC calendar, or null when it is no date or the age is not 0 to 120. */
export function ageOnUtcCalendar(dob: string, now: Date = new Date()): number | null {
  const parts = DATE_PATTERN.exec(dob);
  if (!parts) return null;
  const [year, month, day] = [Number(parts[1]), Number(parts[2]), Number(parts[3])];
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  if (date.getUTCFullYear() !== year || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) {
    return null;
  }
  const currentMonth = now.getUTCMonth() + 1;
  const beforeBirthday = currentMonth < month || (currentMonth === month && now.getUTCDate() < day);
  const age = now.getUTCFullYear() - year - (beforeBirthday ? 1 : 0);
  return age >= 0 && age <= 120 ? age : null;
}

/** Today's YYYY-MM-DD on the UTC calendar: the latest birth date the field offers. */
export function todayOnUtcCalendar(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}
