// Valid wire records for tests; each test changes only what it is about.

export const IDS = {
  user: "0b9f2c4e-8d7a-4c1e-9f3b-2a6d5e8c1f70",
  conversation: "5c1e7a92-3f4b-4d8e-a1c6-9b2f0e7d3a51",
  message: "7e3d9b1a-2c5f-4a8e-b6d4-1f0c9e8a7b62",
  goal: "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d",
  loop: "1f2e3d4c-5b6a-4798-a8b7-c6d5e4f3a2b1",
  attempt: "2a3b4c5d-6e7f-4a8b-9c0d-1e2f3a4b5c6d",
  calibration: "3c4d5e6f-7a8b-4c9d-8e0f-1a2b3c4d5e6f",
} as const;

export const user = () => ({
  id: IDS.user,
  email: "ada@example.com",
  username: "Ada",
  dob: "1990-04-12",
  biologicalSex: "female",
  onboarded: true,
  createdAt: "2025-01-06T07:30:00Z",
});

export const conversation = () => ({
  id: IDS.conversation,
  userId: IDS.user,
  title: "Evening wind-down",
  summary: null,
  lastMessagePreview: "Try dimming the lights at 22:00.",
  messageCount: 2,
  createdAt: "2025-01-06T07:30:00Z",
  updatedAt: "2025-01-06T07:31:12.5Z",
  lastMessageAt: null,
});

export const toolDisplay = () => ({
  kind: "garmin_day",
  source: "Garmin",
  title: "Yesterday",
  subtitle: "Mon 6 Jan",
  warning: null,
  metrics: [{ label: "Sleep", value: "7h 12m", tone: "good" }],
  trend: {
    label: "Sleep score",
    unit: null,
    points: [
      { label: "Sun", value: 71 },
      { label: "Mon", value: 80, isTarget: true, tone: "good" },
    ],
  },
});

export const chatMessage = () => ({
  id: IDS.message,
  userId: IDS.user,
  conversationId: IDS.conversation,
  role: "assistant",
  content: "",
  provider: null,
  model: null,
  langfuseTraceId: null,
  toolDisplays: [{ toolName: "garmin_day", display: toolDisplay() }],
  createdAt: "2025-01-06T07:31Z",
});

export const goal = () => ({
  id: IDS.goal,
  userId: IDS.user,
  calibrationId: null,
  status: "active",
  type: "sleep",
  title: "Sleep by 23:00",
  desiredOutcome: "Wake rested on workdays.",
  horizonDays: 21,
  focusAreas: ["sleep"],
  successCriteria: ["In bed by 23:00 five nights a week"],
  constraints: [],
  boundaries: ["No alarms on Sundays"],
  coachingStyle: "gentle",
  proactivityLevel: "gentle",
  proposedBy: "system",
  acceptedAt: "2025-01-06T07:30:00Z",
  pausedAt: null,
  completedAt: null,
  archivedAt: null,
  createdAt: "2025-01-05T20:00:00Z",
  updatedAt: "2025-01-06T07:30:00Z",
});

export const goalLoop = () => ({
  id: IDS.loop,
  userId: IDS.user,
  goalId: IDS.goal,
  type: "sleep_protection",
  status: "active",
  timezone: "Europe/Madrid",
  cadence: "daily",
  proactivityLevel: "direct",
  settings: {
    sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00", anchor: "wake_day" },
    targetBehavior: "late_screens",
    defaultActionLevel: "block",
    allowedSurfaces: ["desktop", "web"],
    protectionDurationMin: 60,
    reviewDelayMin: 480,
  },
  createdAt: "2025-01-06T07:30:00Z",
  updatedAt: "2025-01-06T07:30:00Z",
});

export const attempt = () => ({
  id: IDS.attempt,
  userId: IDS.user,
  goalId: IDS.goal,
  loopId: IDS.loop,
  type: "tonight_sleep_protection",
  status: "scheduled",
  localDate: "2025-01-06",
  timezone: "Europe/Madrid",
  scheduledStartAt: "2025-01-06T22:00:00Z",
  scheduledEndAt: "2025-01-06T23:00:00Z",
  reviewAfterAt: null,
  targetBehavior: "late_screens",
  actionLevel: "block",
  surface: "desktop",
  targets: [{ kind: "category", value: "social_media" }],
  intendedOutcome: "Lights out by 23:00.",
  rationale: "You slept best on nights without screens after 22:00.",
  userFacingPrompt: "Shall I guard your screens from 23:00 tonight?",
  createdBy: "system",
  createdAt: "2025-01-06T07:30:00Z",
  updatedAt: "2025-01-06T07:30:00Z",
});

export const calibration = () => ({
  id: IDS.calibration,
  status: "draft",
  focus: ["sleep", "stress"],
  week: {
    timezone: "Europe/Madrid",
    sleepWindow: { startLocalTime: "23:30", endLocalTime: "07:00", anchor: "wake_day" },
    heavyWorkdays: [1, 2, 3],
    trainingDays: [],
  },
  dob: "1990-04-12",
  biologicalSex: null,
  contexts: ["screen"],
  frictionNote: null,
  checkIn: "evening",
  tone: "direct",
  proactivity: "nudge",
  contract: null,
  userId: null,
  activatedAt: null,
  expiresAt: "2025-02-06T07:30:00Z",
  createdAt: "2025-01-06T07:30:00Z",
  updatedAt: "2025-01-06T07:30:00Z",
});

export const screenTime = () => ({
  daily: [{ date: "2025-01-06", minutes: 312 }],
  top_apps: [{ name: "Safari", category: "productivity", minutes: 120, formatted: "2h" }],
  today_apps: [],
  total_today_min: 312,
});

export const calendarEvent = () => ({
  id: "evt-1",
  title: "Team sync",
  start: "2025-01-06T09:00:00Z",
  end: "2025-01-06T09:30:00Z",
  start_time: "10:00",
  end_time: "10:30",
  duration_min: 30,
  attendee_count: 4,
  kind: "meeting",
});

export const stravaActivity = () => ({
  id: 42,
  name: "Morning run",
  type: null,
  sport_type: "Run",
  start_date: "2025-01-06T06:30:00Z",
  start_date_local: "2025-01-06T07:30:00",
  distance_m: 8000,
});

export const dashboardSnapshot = () => ({
  date: "2025-01-06",
  garmin: {
    daily_data: [{ date: "2025-01-06", sleepScore: 80, readinessLevel: "HIGH" }],
    recent_activities: [{ name: "Run", type: "running", date: "2025-01-06 07:30", distance_km: 8, duration_min: 41.5 }],
    profile: {},
  },
  screentime: screenTime(),
  calendar: {
    today: {
      date: "2025-01-06",
      label: "Monday",
      events: [calendarEvent()],
      free_slots: [],
      event_count: 1,
      busy_minutes: 30,
      load: "light",
    },
    next_days: [],
    weekly_pattern: null,
  },
  strava: {
    athlete: { id: 7 },
    recent_activities: [stravaActivity()],
    weekly_summary: {
      since: "2024-12-31",
      activities: 1,
      distance_m: 8000,
      moving_time_s: 2490,
      elevation_gain_m: 40,
      by_sport: { Run: { count: 1, distance_m: 8000, moving_time_s: 2490, elevation_gain_m: 40 } },
    },
    stats: null,
    scopes: ["read"],
  },
});
