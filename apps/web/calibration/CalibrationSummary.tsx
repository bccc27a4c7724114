import type { ReactNode } from "react";
import type { CalibrationAnswers } from "./answers";
import { Pictogram, type PictogramName } from "./pictograms";
import { calibrationSummaryRows, type CalibrationSummaryRow, type SummaryRowId } from "./summaryRows";
import "./summary.css";

const rowPictograms: Record<SummaryRowId, PictogramName> = {
  focus: "rings",
  friction: "bolt",
  sleep: "moon",
  training: "barbell",
  work: "briefcase",
  tone: "speech-bubble",
};

export type SummaryEditAction = {
  onEdit: (row: CalibrationSummaryRow) => void;
  /** The button's accessible name; "Edit " and the row's label when not given. */
  label?: (row: CalibrationSummaryRow) => string;
};

/** The frosted card with its "◇ Title" header line that frames the summary rows. */
export function SummaryPanel({
  title,
  className,
  children,
}: {
  title: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <section className={["summary-panel", className].filter(Boolean).join(" ")} aria-label={title}>
      <h2 className="summary-panel-title">
        <span aria-hidden="true">◇ </span>
        {title}
      </h2>
      {children}
    </section>
  );
}

function RowValue({ value }: { value: string | string[] }) {
  if (typeof value === "string" || value.length === 1) {
    return <p className="summary-row-value">{typeof value === "string" ? value : value[0]}</p>;
  }
  return (
    <ul className="summary-row-value summary-row-list">
      {value.map((item) => (
        <li key={item}>{item}</li>
      ))}
    </ul>
  );
}

/** The six answer rows; with `edit`, each row ends with a button that opens its step. */
export function CalibrationSummaryRows({ answers, edit }: { answers: CalibrationAnswers; edit?: SummaryEditAction }) {
  return (
    <ul className="summary-rows">
      {calibrationSummaryRows(answers).map((row) => (
        <li key={row.id} className="summary-row">
          <span className="summary-row-badge">
            <Pictogram name={rowPictograms[row.id]} size={18} strokeWidth={2.6} />
          </span>
          <span className="summary-row-label">{row.label}</span>
          <RowValue value={row.value} />
          {edit && (
            <button
              type="button"
              className="summary-row-edit"
              aria-label={edit.label?.(row) ?? `Edit ${row.label}`}
              onClick={() => edit.onEdit(row)}
            >
              <Pictogram className="summary-row-edit-wide" name="pencil" size={16} strokeWidth={3} />
              <Pictogram className="summary-row-edit-narrow" name="chevron-right" size={16} strokeWidth={3} />
            </button>
          )}
        </li>
      ))}
    </ul>
  );
}

/** The summary rows in their titled panel. */
export function CalibrationSummary({
  title,
  answers,
  edit,
  className,
}: {
  title: string;
  answers: CalibrationAnswers;
  edit?: SummaryEditAction;
  className?: string;
}) {
  return (
    <SummaryPanel title={title} className={className}>
      <CalibrationSummaryRows answers={answers} edit={edit} />
    </SummaryPanel>
  );
}
