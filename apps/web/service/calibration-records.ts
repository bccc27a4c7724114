import { z } from "zod";
import { BiologicalSex } from "./user";
import { dateOfBirth, dateTime, ianaTimeZone, localTime, text, uuid, weekday } from "./values";

// The user's onboarding answers and the personal plan composed from them.

export const FocusArea = z.enum(["sleep", "energy", "nutrition", "training", "stress", "understand"]);
export type FocusArea = z.infer<typeof FocusArea>;

export const FrictionContext = z.enum(["screen", "stress", "work", "eating", "training", "inconsistent"]);
export type FrictionContext = z.infer<typeof FrictionContext>;

export const CheckInTime = z.enum(["morning", "evening", "night"]);
export type CheckInTime = z.infer<typeof CheckInTime>;

export const CoachTone = z.enum(["gentle", "direct", "analytical"]);
export type CoachTone = z.infer<typeof CoachTone>;

export const Proactivity = z.enum(["quiet", "nudge", "coach"]);
export type Proactivity = z.infer<typeof Proactivity>;

export const CalibrationStatus = z.enum(["draft", "active", "archived"]);
export type CalibrationStatus = z.infer<typeof CalibrationStatus>;

/** Bedtime to wake time; an end earlier than the start falls on the next morning. */
export const SleepWindow = z.object({
  startLocalTime: localTime,
  endLocalTime: localTime,
  anchor: z.literal("wake_day").default("wake_day"),
});
export type SleepWindow = z.infer<typeof SleepWindow>;

export const WeekSchedule = z.object({
  timezone: ianaTimeZone,
  sleepWindow: SleepWindow,
  heavyWorkdays: z.array(weekday).max(7),
  trainingDays: z.array(weekday).max(7),
});
export type WeekSchedule = z.infer<typeof WeekSchedule>;

export const PersonalPlan = z.object({
  title: text(1, 240),
  protect: text(1, 400),
  around: z.array(text(1, 120)).max(12),
  speak: text(1, 400),
  generatedAt: dateTime,
});
export type PersonalPlan = z.infer<typeof PersonalPlan>;

export const Calibration = z.object({
  id: uuid,
  status: CalibrationStatus,
  focus: z.array(FocusArea),
  week: WeekSchedule.nullable(),
  dob: dateOfBirth.nullable(),
  biologicalSex: BiologicalSex.nullable(),
  contexts: z.array(FrictionContext),
  frictionNote: z.string().nullable(),
  checkIn: CheckInTime.nullable(),
  tone: CoachTone.nullable(),
  proactivity: Proactivity.nullable(),
  contract: PersonalPlan.nullable(),
  userId: uuid.nullable(),
  activatedAt: dateTime.nullable(),
  expiresAt: dateTime,
  createdAt: dateTime,
  updatedAt: dateTime,
});
export type Calibration = z.infer<typeof Calibration>;

export const CalibrationEnvelope = z.object({ calibration: Calibration });
export type CalibrationEnvelope = z.infer<typeof CalibrationEnvelope>;

/** A change of the stored answers; members it holds replace the stored ones, the rest are kept. */
export const CalibrationPatch = z
  .object({
    focus: z.array(FocusArea).max(6),
    week: WeekSchedule,
    dob: dateOfBirth,
    biologicalSex: BiologicalSex,
    contexts: z.array(FrictionContext).max(12),
    frictionNote: text(0, 500).nullable(),
    checkIn: CheckInTime,
    tone: CoachTone,
    proactivity: Proactivity,
    contract: PersonalPlan,
  })
  .partial()
  .refine((change) => Object.keys(change).length > 0, {
    message: "At least one calibration field is required.",
  });
export type CalibrationPatch = z.input<typeof CalibrationPatch>;
