import { ErrorCard, MessagePanel, SkeletonCard } from "../shell/kit";
import { Journey } from "./Journey";
import { useJourney } from "./useJourney";
import "./goals.css";

// The current goal as a journey of nights, with tonight's plan and what "done" looks like.
export default function GoalsView() {
  const { state, keepAttempt } = useJourney();
  return (
    <div className="goals-page">
      {state.kind === "loading" ? <SkeletonCard /> : null}
      {state.kind === "error" ? <ErrorCard>{state.text}</ErrorCard> : null}
      {state.kind === "empty" ? (
        <MessagePanel
          eyebrow="Goals"
          title="No active goal yet."
          body="Accept a proposed goal from Kova and it will appear here as a living journey."
        />
      ) : null}
      {state.kind === "ok" ? <Journey journey={state.journey} onAttemptChanged={keepAttempt} /> : null}
    </div>
  );
}
