import { z } from "zod";
import { endpoint, segment, serviceClient, type ServiceClient } from "./client";
import {
  ChatStreamEvent,
  ConversationList,
  ConversationMessages,
  CreatedConversation,
  type ChatRequest,
} from "./chat-records";
import { readReplyPayloads } from "./reply-stream";

export * from "./chat-records";

// The coach conversation endpoints and the streamed reply.

const CHAT_PATH = "/api/chat";
const anyJson = z.unknown();

export const listConversations = endpoint("GET", "/api/chat/conversations", ConversationList);

export function createConversation(
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<CreatedConversation> {
  // The service names the conversation itself, so the body stays empty.
  return client.request(CreatedConversation, "/api/chat/conversations", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: "{}",
    signal,
  });
}

export function getConversationMessages(
  id: string,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<ConversationMessages> {
  const path = `/api/chat/conversations/${segment(id)}/messages`;
  return client.request(ConversationMessages, path, { signal });
}

export async function deleteConversation(
  id: string,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<void> {
  await client.request(anyJson, `/api/chat/conversations/${segment(id)}`, { method: "DELETE", signal });
}

/** Clears one conversation's history, or the user's whole chat history without an id. */
export async function clearChatHistory(
  conversationId?: string | null,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<void> {
  const path = conversationId
    ? `/api/chat/history?conversationId=${encodeURIComponent(conversationId)}`
    : "/api/chat/history";
  await client.request(anyJson, path, { method: "DELETE", signal });
}

/**
 * Posts the user's message and hands out the reply's events one per pull, each validated only when
 * asked for. The request goes out on the first pull; abandoning the sequence releases the stream.
 */
export async function* streamChatReply(
  message: string,
  signal?: AbortSignal,
  conversationId?: string | null,
  client: ServiceClient = serviceClient,
): AsyncGenerator<ChatStreamEvent, void, undefined> {
  const body: ChatRequest = conversationId ? { message, conversationId } : { message };
  const response = await client.send(CHAT_PATH, {
    method: "POST",
    headers: { "Content-Type": "application/json", Accept: "text/event-stream" },
    body: JSON.stringify(body),
    signal,
  });
  if (!response.ok || response.body === null) {
    throw await client.rejectReply(response, "POST", CHAT_PATH);
  }
  for await (const payload of readReplyPayloads(response.body)) {
    yield ChatStreamEvent.parse(JSON.parse(payload));
  }
}
