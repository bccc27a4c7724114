import type { ChatMessage, ChatStreamEvent, ToolDisplay } from "../service/chat";
import { describeError } from "../service/errors";

// The entries of the message list: stored messages, the ones the view makes while a reply streams,
// and failure texts, which exist only on screen.

export type ViewRole = "user" | "assistant" | "error";

export interface ToolStatus {
  toolName: string;
  phase: "start" | "done" | "error";
  label: string;
  emoji?: string | undefined;
}

export interface ViewMessage {
  id: string;
  role: ViewRole;
  content: string;
  createdAt?: string | undefined;
  toolStatus?: ToolStatus | undefined;
  toolDisplay?: ToolDisplay | undefined;
}

export function errorEntry(failure: unknown): ViewMessage {
  return { id: crypto.randomUUID(), role: "error", content: describeError(failure) };
}

/** A stored message as the list shows it; a stored message carries at most one card. */
export function storedEntry(message: ChatMessage, withCard = true): ViewMessage {
  return {
    id: message.id,
    role: message.role,
    content: message.content,
    createdAt: message.createdAt,
    toolDisplay: withCard ? message.toolDisplays[0]?.display : undefined,
  };
}

/** The user's message and the empty coach entry its reply streams into. */
export function exchangeEntries(text: string, now = new Date()): [ViewMessage, ViewMessage] {
  const createdAt = now.toISOString();
  return [
    { id: crypto.randomUUID(), role: "user", content: text, createdAt },
    { id: crypto.randomUUID(), role: "assistant", content: "", createdAt },
  ];
}

/** One reply event applied to the entry it streams into; "done" changes no entry. */
export function applyReplyEvent(entry: ViewMessage, event: ChatStreamEvent): ViewMessage {
  switch (event.type) {
    case "delta":
      return { ...entry, content: entry.content + event.text };
    case "tool":
      return {
        ...entry,
        toolStatus: { toolName: event.toolName, phase: event.phase, label: event.label, emoji: event.emoji },
      };
    case "tool_result":
      return { ...entry, toolDisplay: event.display };
    case "error":
      return { ...entry, role: "error", content: event.message };
    case "done":
      return entry;
  }
}

/** The list with the entry of the same id replaced; the same array when no entry has that id. */
export function replaceEntry(messages: ViewMessage[], entry: ViewMessage): ViewMessage[] {
  const index = messages.findIndex((message) => message.id === entry.id);
  if (index === -1) {
    return messages;
  }
  const next = messages.slice();
  next[index] = entry;
  return next;
}
