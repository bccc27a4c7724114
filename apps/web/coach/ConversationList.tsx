import { useState } from "react";
import type { Conversation } from "../service/chat";
import { matchesSearch } from "./coachTexts";

type ConversationListProps = {
  conversations: Conversation[];
  selectedId: string | null;
  loading: boolean;
  creating: boolean;
  onPick: (id: string) => void;
  onNew: () => void;
  onDelete: (id: string) => void;
};

export function ConversationList({ conversations, selectedId, loading, creating, onPick, onNew, onDelete }: ConversationListProps) {
  const [query, setQuery] = useState("");
  const shown = conversations.filter((conversation) => matchesSearch(conversation, query));
  const emptyText = loading && conversations.length === 0 ? "Loading…" : query !== "" ? "No matches." : "No conversations yet.";
  return (
    <aside className="coach-list" aria-label="Conversations">
      <div className="coach-list-head">
        <h2 className="type-eyebrow coach-list-title">Conversations</h2>
        <button
          type="button"
          className="coach-round-button"
          aria-label="New conversation"
          title="New conversation"
          disabled={creating}
          onClick={onNew}
        >
          <span aria-hidden="true">+</span>
        </button>
      </div>
      <input
        className="coach-list-search"
        type="search"
        placeholder="Search"
        aria-label="Search conversations"
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {shown.length === 0 ? (
        <p className="coach-list-empty">{emptyText}</p>
      ) : (
        <ul className="coach-list-items thin-scrollbar">
          {shown.map((conversation) => (
            <li key={conversation.id} className={conversation.id === selectedId ? "coach-list-entry coach-list-entry-selected" : "coach-list-entry"}>
              <button
                type="button"
                className="coach-list-pick"
                aria-current={conversation.id === selectedId ? "true" : undefined}
                onClick={() => onPick(conversation.id)}
              >
                <span className="coach-list-entry-title">{conversation.title}</span>
                <span className="coach-list-entry-preview">{conversation.lastMessagePreview ?? "No messages yet"}</span>
              </button>
              <button
                type="button"
                className="coach-list-delete"
                aria-label="Delete conversation"
                title="Delete conversation"
                onClick={() => onDelete(conversation.id)}
              >
                <span aria-hidden="true">×</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </aside>
  );
}
