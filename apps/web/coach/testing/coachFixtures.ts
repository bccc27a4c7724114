import type { ChatMessage, Conversation, ToolDisplay } from "../../service/chat";
import type { Goal } from "../../service/goals";

// Records as the service sends them, with only what a test cares about given.

let counter = 0;
export function fakeUuid(): string {
  counter += 1;
  return `00000000-0000-4000-8000-${String(counter).padStart(12, "0")}`;
}

const USER_ID = "10000000-0000-4000-8000-000000000001";
const AT = "2026-12-15T09:00:00.000Z";

export function conversation(fields: Partial<Conversation> = {}): Conversation {
  return {
    id: fakeUuid(),
    userId: USER_ID,
    title: "New conversation",
    summary: null,
    lastMessagePreview: null,
    messageCount: 0,
    createdAt: AT,
    updatedAt: AT,
    lastMessageAt: null,
    ...fields,
  };
}

export function storedMessage(fields: Partial<ChatMessage> & Pick<ChatMessage, "conversationId">): ChatMessage {
  return {
    id: fakeUuid(),
    userId: USER_ID,
    role: "assistant",
    content: "Stored text",
    provider: null,
    model: null,
    langfuseTraceId: null,
    toolDisplays: [],
    createdAt: AT,
    ...fields,
  };
}

export function toolDisplay(fields: Partial<ToolDisplay> = {}): ToolDisplay {
  return {
    kind: "garmin_day",
    source: "Garmin",
    title: "Last night's sleep",
    subtitle: "2026-12-15",
    warning: null,
    metrics: [
      { label: "Sleep", value: "7h 10m", tone: "good" },
      { label: "Score", value: "78", tone: "neutral", description: "Garmin's sleep score from 0 to 100." },
    ],
    trend: {
      label: "Sleep score",
      unit: null,
      points: [
        { label: "12-14", value: 70, isTarget: false, tone: "neutral" },
        { label: "12-15", value: 78, isTarget: true, tone: "neutral" },
      ],
    },
    ...fields,
  } as ToolDisplay;
}

export function goal(fields: Partial<Goal> = {}): Goal {
  return {
    id: fakeUuid(),
    userId: USER_ID,
    calibrationId: null,
    status: "proposed",
    type: "sleep",
    title: "Protect your sleep window",
    desiredOutcome: "Be in bed by 23:00.",
    horizonDays: 21,
    focusAreas: [],
    successCriteria: ["Screens away by 23:00", "Sleep score of 75", "Wake by 07:00", "Fourth", "Fifth"],
    constraints: [],
    boundaries: [],
    coachingStyle: null,
    proactivityLevel: "gentle",
    proposedBy: "system",
    acceptedAt: null,
    pausedAt: null,
    completedAt: null,
    archivedAt: null,
    createdAt: AT,
    updatedAt: AT,
    ...fields,
  };
}
