import { SUGGESTION_PROMPTS } from "./coachTexts";

export function SuggestionPrompts({ count = SUGGESTION_PROMPTS.length, onSend }: { count?: number; onSend: (text: string) => void }) {
  return (
    <div className="coach-suggestions">
      {SUGGESTION_PROMPTS.slice(0, count).map((prompt) => (
        <button key={prompt} type="button" className="coach-suggestion" onClick={() => onSend(prompt)}>
          <span>{prompt}</span>
          <span className="coach-suggestion-arrow" title="Pick suggestion" aria-hidden="true">
            →
          </span>
        </button>
      ))}
    </div>
  );
}
