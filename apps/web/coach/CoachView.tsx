import { useRef } from "react";
import { usePageContext } from "../shell/pageContext";
import { CoachWelcome } from "./CoachWelcome";
import { Composer } from "./Composer";
import { ConversationHeader } from "./ConversationHeader";
import { ConversationList } from "./ConversationList";
import { FirstPlanCard } from "./FirstPlanCard";
import { LoadingSkeleton } from "./LoadingSkeleton";
import { MessageItem } from "./MessageItem";
import { NamePrompt } from "./NamePrompt";
import { useCoachConversation } from "./useCoachConversation";
import { useCoachGoals } from "./useCoachGoals";
import { useFollowContent, useStickToBottom } from "./useStickToBottom";
import "./coach.css";

// The Coach: the conversation with its streamed replies beside the list of conversations.

function Conversations({ userName }: { userName: string }) {
  const messageArea = useRef<HTMLDivElement>(null);
  const scroll = useStickToBottom(messageArea);
  // The user's own message always brings the list to its end.
  const coach = useCoachConversation(scroll.stick);
  const goals = useCoachGoals();
  useFollowContent(scroll, coach.messages);

  const { messages, streaming, showingLoading } = coach;
  const empty = messages.length === 0 && !showingLoading;
  const turns = messages.filter((message) => message.role === "user").length;
  const last = messages.length - 1;

  let body;
  if (showingLoading) {
    body = <LoadingSkeleton />;
  } else if (empty) {
    body = goals.featured ? (
      <FirstPlanCard goal={goals.featured} userName={userName} onGoalChange={goals.changeGoal} onSend={coach.send} />
    ) : (
      <CoachWelcome userName={userName} loadingGoals={goals.loadingGoals} onSend={coach.send} />
    );
  } else {
    body = messages.map((message, index) => (
      <MessageItem
        key={message.id}
        message={message}
        streaming={streaming && index === last && message.role === "assistant"}
      />
    ));
  }

  return (
    <div className="coach-view">
      <div className="coach-main">
        {!empty && !showingLoading ? (
          <div className="coach-header-row">
            <ConversationHeader createdAt={messages[0]?.createdAt} turns={turns} />
            <button type="button" className="coach-clear" onClick={() => void coach.clear()}>
              Clear
            </button>
          </div>
        ) : null}
        <div
          ref={messageArea}
          className="coach-messages thin-scrollbar"
          onWheel={scroll.onUserGesture}
          onTouchMove={scroll.onUserGesture}
          onScroll={scroll.onScroll}
        >
          <div className="coach-messages-inner">{body}</div>
        </div>
        <div className="coach-composer-row">
          <Composer
            text={coach.composerText}
            onTextChange={coach.setComposerText}
            onSend={(text) => void coach.send(text)}
            onStop={coach.stop}
            streaming={streaming}
          />
        </div>
      </div>
      <ConversationList
        conversations={coach.conversations}
        selectedId={coach.selectedId}
        loading={coach.loadingConversations}
        creating={coach.creating}
        onPick={coach.pick}
        onNew={() => void coach.startNew()}
        onDelete={(id) => void coach.remove(id)}
      />
    </div>
  );
}

export default function CoachView() {
  const { authUser } = usePageContext();
  if (authUser !== null && !authUser.username) {
    return <NamePrompt />;
  }
  return <Conversations userName={authUser?.username || "You"} />;
}
