import { useId } from "react";
import { classNames } from "./classNames";
import "./kit.css";

export type SegmentOption<Id extends string> = { id: Id; label: string };

type SegmentedControlProps<Id extends string> = {
  label: string;
  options: ReadonlyArray<SegmentOption<Id>>;
  value: Id;
  onChange: (id: Id) => void;
  className?: string;
};

export function SegmentedControl<Id extends string>({
  label,
  options,
  value,
  onChange,
  className,
}: SegmentedControlProps<Id>) {
  const captionId = useId();
  return (
    <div className={classNames("segmented", className)}>
      <span id={captionId} className="segmented-caption">
        {label}
      </span>
      <div className="segmented-tray" role="group" aria-labelledby={captionId}>
        {options.map((option) => (
          <button
            key={option.id}
            type="button"
            className="segmented-option"
            aria-pressed={option.id === value}
            onClick={() => onChange(option.id)}
          >
            {option.label}
          </button>
        ))}
      </div>
    </div>
  );
}
