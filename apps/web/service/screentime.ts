import { z } from "zod";
import { nonNegative } from "./values";

// Screen Time as the service reports it in the dashboard and as the desktop's local script prints it.
// Its keys keep the snake_case of the source they come from.

export const ScreenTimeDay = z.object({
  date: z.string(),
  minutes: nonNegative,
});
export type ScreenTimeDay = z.infer<typeof ScreenTimeDay>;

export const AppUsage = z.object({
  name: z.string(),
  category: z.string(),
  minutes: nonNegative,
  formatted: z.string(),
});
export type AppUsage = z.infer<typeof AppUsage>;

export const ScreenTimeSummary = z.object({
  daily: z.array(ScreenTimeDay),
  top_apps: z.array(AppUsage),
  today_apps: z.array(AppUsage),
  total_today_min: nonNegative,
  night_usage_min: nonNegative.optional(),
});
export type ScreenTimeSummary = z.infer<typeof ScreenTimeSummary>;
