import { greetingFor, welcomeDateCaption } from "./coachTexts";
import { SuggestionPrompts } from "./SuggestionPrompts";

type CoachWelcomeProps = { userName: string; loadingGoals: boolean; onSend: (text: string) => void };

// The empty conversation when no plan waits: a greeting for the hour and three ways to begin.
export function CoachWelcome({ userName, loadingGoals, onSend }: CoachWelcomeProps) {
  const now = new Date();
  return (
    <section className="coach-welcome">
      <div className="coach-welcome-glow" aria-hidden="true" />
      <p className="type-eyebrow coach-welcome-caption">
        <span aria-hidden="true">◇</span>
        <span>{welcomeDateCaption(now)}</span>
        <span className="coach-welcome-rule" aria-hidden="true" />
        <span className="coach-dot motion-breathe" aria-hidden="true" />
      </p>
      <h1 className="coach-welcome-heading">
        {greetingFor(now.getHours())}, <span className="coach-welcome-name">{userName}.</span>
      </h1>
      <p className="coach-welcome-ready">Ready when you are.</p>
      <p className="coach-welcome-text">
        {loadingGoals
          ? "I’m checking whether there is a starting plan waiting for you. You can still ask anything meanwhile."
          : "Ask me anything about your training, sleep, recovery, or how you're trending this week. I'll keep what's worth watching in mind."}
      </p>
      <p className="type-eyebrow coach-eyebrow">
        <span aria-hidden="true">◇</span> Start somewhere
      </p>
      <SuggestionPrompts onSend={onSend} />
    </section>
  );
}
