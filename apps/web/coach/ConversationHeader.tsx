import { conversationDateLine, turnsLabel } from "./coachTexts";

export function ConversationHeader({ createdAt, turns }: { createdAt: string | undefined; turns: number }) {
  const [count, word] = turnsLabel(turns).split(" ");
  return (
    <header className="coach-conversation-header">
      <p className="type-eyebrow coach-conversation-caption">
        <span aria-hidden="true">◇</span> Conversation <span aria-hidden="true">·</span>{" "}
        <span className="coach-conversation-count">{count}</span> {word}
      </p>
      <p className="coach-conversation-date">{conversationDateLine(createdAt, new Date())}</p>
    </header>
  );
}
