import { Card } from "../shell/kit";

const MAX_MARKERS = 6;

export function SuccessMarkers({ criteria }: { criteria: readonly string[] }) {
  const shown = criteria.slice(0, MAX_MARKERS);
  return (
    <Card className="success-markers">
      <div className="success-markers-head">
        <h2 className="success-markers-caption">◇ What “done” looks like</h2>
        <span className="success-markers-count">
          {shown.length} marker{shown.length === 1 ? "" : "s"}
        </span>
      </div>
      <ol className="success-markers-list">
        {shown.map((criterion, index) => (
          <li key={index} className="success-marker">
            <span className="success-marker-number">{String(index + 1).padStart(2, "0")}</span>
            <span>{criterion}</span>
          </li>
        ))}
      </ol>
    </Card>
  );
}
