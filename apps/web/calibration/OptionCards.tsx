import { Pictogram, type PictogramName } from "./pictograms";
import type { CalibrationOption } from "./options";

// Toggling option cards: one column, two from 640 px, three from 1024 px.

export function OptionCards<Id extends string>({
  options,
  pictograms,
  chosen,
  onToggle,
  label,
}: {
  options: ReadonlyArray<CalibrationOption<Id>>;
  pictograms: Record<Id, PictogramName>;
  chosen: ReadonlyArray<Id>;
  onToggle: (id: Id) => void;
  label: string;
}) {
  return (
    <div className="option-cards" role="group" aria-label={label}>
      {options.map((option) => {
        const isChosen = chosen.includes(option.id);
        return (
          <button
            key={option.id}
            type="button"
            className="option-card"
            aria-pressed={isChosen}
            onClick={() => onToggle(option.id)}
          >
            <Pictogram className="option-card-pictogram" name={pictograms[option.id]} />
            <span className="option-card-title">{option.title}</span>
            <span className="option-card-line">{option.line}</span>
            {isChosen && (
              <span className="option-card-check" aria-hidden="true">
                <Pictogram name="check" size={14} strokeWidth={4} />
              </span>
            )}
          </button>
        );
      })}
    </div>
  );
}

/** The list with `id` added at its end, or without it when it was there. */
export function toggled<Id>(list: ReadonlyArray<Id>, id: Id): Id[] {
  return list.includes(id) ? list.filter((item) => item !== id) : [...list, id];
}
