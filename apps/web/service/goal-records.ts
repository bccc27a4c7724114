import { z } from "zod";
import { CoachTone, FocusArea, SleepWindow } from "./calibration-records";
import { calendarDate, dateTime, text, uuid } from "./values";

// Goals, their protection loops and the nightly attempts the service plans for them.

export const GoalType = z.enum(["sleep", "energy", "recovery", "training", "stress", "custom"]);
export type GoalType = z.infer<typeof GoalType>;

export const GoalStatus = z.enum(["proposed", "active", "paused", "completed", "archived"]);
export type GoalStatus = z.infer<typeof GoalStatus>;

export const GoalProactivity = z.enum(["silent", "gentle", "direct"]);
export type GoalProactivity = z.infer<typeof GoalProactivity>;

export const Proposer = z.enum(["system", "user"]);
export type Proposer = z.infer<typeof Proposer>;

export const LoopStatus = z.enum(["active", "paused", "archived"]);
export type LoopStatus = z.infer<typeof LoopStatus>;

export const Cadence = z.enum(["manual_first", "daily", "weekdays"]);
export type Cadence = z.infer<typeof Cadence>;

export const ActionLevel = z.enum(["nudge", "friction", "block"]);
export type ActionLevel = z.infer<typeof ActionLevel>;

/** "desktop" names this desktop program. */
export const Surface = z.enum(["web", "whatsapp", "extension", "ios", "desktop"]);
export type Surface = z.infer<typeof Surface>;

export const AttemptStatus = z.enum([
  "proposed",
  "accepted",
  "scheduled",
  "running",
  "completed",
  "skipped",
  "overridden",
  "failed",
]);
export type AttemptStatus = z.infer<typeof AttemptStatus>;

export const TargetKind = z.enum(["category", "app", "domain"]);
export type TargetKind = z.infer<typeof TargetKind>;

const goalLines = z.array(text(1, 240)).max(12);

// What the user and the coach can change about a goal.
const goalContent = {
  type: GoalType,
  title: text(1, 160),
  desiredOutcome: text(1, 600),
  horizonDays: z.number().int().min(1).max(365),
  focusAreas: z.array(FocusArea).max(8),
  successCriteria: goalLines,
  constraints: goalLines,
  boundaries: goalLines,
  coachingStyle: CoachTone.nullable(),
  proactivityLevel: GoalProactivity,
};

export const Goal = z.object({
  id: uuid,
  userId: uuid,
  calibrationId: uuid.nullable(),
  status: GoalStatus,
  ...goalContent,
  proposedBy: Proposer,
  acceptedAt: dateTime.nullable(),
  pausedAt: dateTime.nullable(),
  completedAt: dateTime.nullable(),
  archivedAt: dateTime.nullable(),
  createdAt: dateTime,
  updatedAt: dateTime,
});
export type Goal = z.infer<typeof Goal>;

/** A goal change; it becomes "active" only through activation. */
export const GoalUpdate = z
  .object({ ...goalContent, status: z.enum(["proposed", "paused", "completed", "archived"]) })
  .partial()
  .refine((change) => Object.keys(change).length > 0, {
    message: "At least one goal field is required.",
  });
export type GoalUpdate = z.infer<typeof GoalUpdate>;

export const LoopSettings = z.object({
  sleepWindow: SleepWindow.extend({ anchor: z.literal("wake_day") }),
  targetBehavior: z.literal("late_screens"),
  defaultActionLevel: ActionLevel,
  allowedSurfaces: z.array(Surface).min(1).max(8),
  protectionDurationMin: z.number().int().min(15).max(240),
  reviewDelayMin: z.number().int().min(0).max(720),
});
export type LoopSettings = z.infer<typeof LoopSettings>;

export const GoalLoop = z.object({
  id: uuid,
  userId: uuid,
  goalId: uuid,
  type: z.literal("sleep_protection"),
  status: LoopStatus,
  timezone: text(1, 100),
  cadence: Cadence,
  proactivityLevel: GoalProactivity,
  settings: LoopSettings,
  createdAt: dateTime,
  updatedAt: dateTime,
});
export type GoalLoop = z.infer<typeof GoalLoop>;

export const AttemptTarget = z.object({
  kind: TargetKind,
  value: text(1, 120),
});
export type AttemptTarget = z.infer<typeof AttemptTarget>;

export const InterventionAttempt = z.object({
  id: uuid,
  userId: uuid,
  goalId: uuid,
  loopId: uuid,
  type: z.literal("tonight_sleep_protection"),
  status: AttemptStatus,
  localDate: calendarDate,
  timezone: text(1, 100),
  scheduledStartAt: dateTime,
  scheduledEndAt: dateTime,
  reviewAfterAt: dateTime.nullable(),
  targetBehavior: text(1, 120),
  actionLevel: ActionLevel,
  surface: Surface,
  targets: z.array(AttemptTarget).max(12),
  intendedOutcome: text(1, 400),
  rationale: text(1, 600),
  userFacingPrompt: text(1, 500),
  createdBy: Proposer,
  createdAt: dateTime,
  updatedAt: dateTime,
});
export type InterventionAttempt = z.infer<typeof InterventionAttempt>;

/** An attempt change; "proposed" is the service's own. */
export const AttemptUpdate = z
  .object({ status: AttemptStatus.exclude(["proposed"]).optional() })
  .refine((change) => change.status !== undefined, {
    message: "At least one attempt field is required.",
  });
export type AttemptUpdate = z.infer<typeof AttemptUpdate>;

export const TonightProtection = z.object({
  loop: GoalLoop,
  attempt: InterventionAttempt,
});
export type TonightProtection = z.infer<typeof TonightProtection>;

/** Statuses of an attempt still ahead of the user; "failed" is neither open nor finished. */
export const OPEN_ATTEMPT_STATUSES: readonly AttemptStatus[] = [
  "proposed",
  "accepted",
  "scheduled",
  "running",
];
export const FINISHED_ATTEMPT_STATUSES: readonly AttemptStatus[] = [
  "completed",
  "skipped",
  "overridden",
];
