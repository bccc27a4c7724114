import { z } from "zod";
import { count, dateTime, text, uuid } from "./values";

// The coach conversation as the service stores it, the Garmin cards a reply may carry, and the events
// of the reply stream.

export const ChatRole = z.enum(["user", "assistant"]);
export type ChatRole = z.infer<typeof ChatRole>;

export const Conversation = z.object({
  id: uuid,
  userId: uuid,
  title: z.string(),
  summary: z.string().nullable(),
  lastMessagePreview: z.string().nullable(),
  messageCount: count,
  createdAt: dateTime,
  updatedAt: dateTime,
  lastMessageAt: dateTime.nullable(),
});
export type Conversation = z.infer<typeof Conversation>;

export const MetricTone = z.enum(["good", "neutral", "warning", "bad"]);
export type MetricTone = z.infer<typeof MetricTone>;

export const ToolMetric = z.object({
  label: z.string(),
  value: z.string(),
  tone: MetricTone.default("neutral"),
  description: z.string().optional(),
});
export type ToolMetric = z.infer<typeof ToolMetric>;

export const TrendPoint = z.object({
  label: z.string(),
  value: z.number(),
  isTarget: z.boolean().default(false),
  tone: MetricTone.default("neutral"),
});
export type TrendPoint = z.infer<typeof TrendPoint>;

export const Trend = z.object({
  label: z.string(),
  unit: z.string().nullable(),
  points: z.array(TrendPoint).min(2).max(14),
});
export type Trend = z.infer<typeof Trend>;

const toolDisplayFields = {
  source: z.literal("Garmin"),
  title: z.string(),
  subtitle: z.string(),
  warning: z.string().nullable(),
  metrics: z.array(ToolMetric),
  trend: Trend.nullable().default(null),
};

export const ToolDisplay = z.discriminatedUnion("kind", [
  z.object({ kind: z.literal("garmin_day"), ...toolDisplayFields }),
  z.object({ kind: z.literal("garmin_recovery"), ...toolDisplayFields }),
]);
export type ToolDisplay = z.infer<typeof ToolDisplay>;

export const ToolResult = z.object({
  toolName: z.string(),
  display: ToolDisplay,
});
export type ToolResult = z.infer<typeof ToolResult>;

export const ChatMessage = z.object({
  id: uuid,
  userId: uuid,
  conversationId: uuid,
  role: ChatRole,
  content: z.string(),
  provider: z.string().nullable(),
  model: z.string().nullable(),
  langfuseTraceId: z.string().nullable(),
  toolDisplays: z.array(ToolResult).default([]),
  createdAt: dateTime,
});
export type ChatMessage = z.infer<typeof ChatMessage>;

export const ChatRequest = z.object({
  message: text(1, 4000),
  conversationId: uuid.optional(),
});
export type ChatRequest = z.infer<typeof ChatRequest>;

export const ChatStreamEvent = z.discriminatedUnion("type", [
  z.object({ type: z.literal("delta"), text: z.string() }),
  z.object({
    type: z.literal("tool"),
    toolName: z.string(),
    phase: z.enum(["start", "done", "error"]),
    label: z.string(),
    emoji: z.string().optional(),
  }),
  z.object({ type: z.literal("tool_result"), toolName: z.string(), display: ToolDisplay }),
  z.object({ type: z.literal("done"), conversationId: uuid.optional() }),
  z.object({ type: z.literal("error"), message: z.string() }),
]);
export type ChatStreamEvent = z.infer<typeof ChatStreamEvent>;

export const ConversationList = z.object({ conversations: z.array(Conversation) });
export type ConversationList = z.infer<typeof ConversationList>;

export const CreatedConversation = z.object({ conversation: Conversation });
export type CreatedConversation = z.infer<typeof CreatedConversation>;

export const ConversationMessages = z.object({
  conversation: Conversation.optional(),
  messages: z.array(ChatMessage),
});
export type ConversationMessages = z.infer<typeof ConversationMessages>;
