import { memo } from "react";
import { ReplyMarkdown } from "./ReplyMarkdown";
import { ThinkingIndicator } from "./ThinkingIndicator";
import { ToolCard } from "./ToolCard";
import { ToolStatusChip } from "./ToolStatusChip";
import type { ViewMessage } from "./viewMessages";

const SPEAKER = { user: "you", assistant: "Kova", error: "error" } as const;

// One entry of the list. Memoised: while a reply streams only its own item draws again.
export const MessageItem = memo(function MessageItem({ message, streaming }: { message: ViewMessage; streaming: boolean }) {
  const { role, content, toolStatus, toolDisplay } = message;
  const hasText = content.trim() !== "";
  const thinking = role === "assistant" && streaming && !hasText;
  // A card waits for the reply's first words while it streams.
  const showCard = role === "assistant" && toolDisplay !== undefined && (hasText || !streaming);
  const showBubble = role !== "assistant" || hasText;
  return (
    <article className={`coach-message coach-message-${role} motion-turn-in`} data-testid="coach-message">
      <div className="coach-message-label">
        <span>{SPEAKER[role]}</span>
        {streaming ? <span className="coach-dot motion-breathe" aria-hidden="true" /> : null}
      </div>
      {role === "assistant" && toolStatus ? <ToolStatusChip status={toolStatus} /> : null}
      {thinking ? (
        <ThinkingIndicator />
      ) : showBubble ? (
        <div className="coach-bubble">
          {role === "assistant" ? <ReplyMarkdown text={content} messageId={message.id} /> : content}
        </div>
      ) : null}
      {showCard ? <ToolCard display={toolDisplay} /> : null}
    </article>
  );
});
