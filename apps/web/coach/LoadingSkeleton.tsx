import { SkeletonBar } from "../shell/kit";

const PAIRS = [
  { side: "left", label: 112, height: 96, width: "min(88%, 520px)" },
  { side: "right", label: 96, height: 64, width: "min(72%, 420px)" },
  { side: "left", label: 128, height: 112, width: "min(92%, 560px)" },
] as const;

export function LoadingSkeleton() {
  return (
    <div className="coach-skeleton" role="status" aria-label="Loading conversation">
      {PAIRS.map((pair, index) => (
        <div key={index} className={`coach-skeleton-pair coach-skeleton-${pair.side}`}>
          <SkeletonBar style={{ width: pair.label, height: 10 }} />
          <SkeletonBar className="coach-skeleton-bubble" style={{ width: pair.width, height: pair.height }} />
        </div>
      ))}
    </div>
  );
}
