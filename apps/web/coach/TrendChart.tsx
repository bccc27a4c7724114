import { useId } from "react";
import type { Trend } from "../service/chat";
import {
  areaUnder,
  BASELINE_Y,
  CHART_HEIGHT,
  CHART_WIDTH,
  INSET_X,
  PLOT_WIDTH,
  pointPositions,
  smoothLine,
  trendScale,
} from "./trendGeometry";

const TARGET = "rgb(139,97,28)";

export function trendDescription(trend: Trend): string {
  return `${trend.label}: ${trend.points.map((point) => `${point.label} ${point.value}`).join(", ")}`;
}

export function TrendChart({ trend }: { trend: Trend }) {
  const id = useId().replace(/:/g, "");
  const positions = pointPositions(trend.points, trendScale(trend.points.map((point) => point.value)));
  const targetIndex = trend.points.findIndex((point) => point.isTarget);
  const last = positions.length - 1;
  return (
    <svg
      className="coach-trend-chart"
      viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
      preserveAspectRatio="none"
      role="img"
      aria-label={trendDescription(trend)}
    >
      <defs>
        <linearGradient id={`${id}-area`} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="currentColor" stopOpacity={0.16} />
          <stop offset="0.78" stopColor="currentColor" stopOpacity={0.02} />
        </linearGradient>
        <linearGradient id={`${id}-line`} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor="rgb(47,138,115)" stopOpacity={0.9} />
          <stop offset="0.82" stopColor="rgb(47,138,115)" stopOpacity={0.72} />
          <stop offset="1" stopColor={TARGET} stopOpacity={0.95} />
        </linearGradient>
      </defs>
      <path d={areaUnder(positions)} fill={`url(#${id}-area)`} />
      <line x1={INSET_X} x2={INSET_X + PLOT_WIDTH} y1={BASELINE_Y} y2={BASELINE_Y} stroke="rgba(20,70,59,0.09)" strokeWidth={1} />
      {targetIndex >= 0 ? (
        <line
          data-testid="trend-guide"
          x1={positions[targetIndex]!.x}
          x2={positions[targetIndex]!.x}
          y1={9}
          y2={65}
          stroke="rgba(139,97,28,0.24)"
          strokeWidth={1}
        />
      ) : null}
      <path
        d={smoothLine(positions)}
        fill="none"
        stroke={`url(#${id}-line)`}
        strokeWidth={2.6}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
      {[0, last].map((index) => (
        <circle
          key={`ring-${index}`}
          cx={positions[index]!.x}
          cy={positions[index]!.y}
          r={2.4}
          fill="#fff"
          stroke="currentColor"
          strokeOpacity={0.62}
          strokeWidth={1.8}
        />
      ))}
      {positions.map((position, index) =>
        trend.points[index]!.isTarget ? (
          <circle key={index} data-testid="trend-target" cx={position.x} cy={position.y} r={5.2} fill={TARGET} stroke={TARGET} strokeWidth={1.6} />
        ) : (
          <circle
            key={index}
            cx={position.x}
            cy={position.y}
            r={1.8}
            fill="rgb(248,252,251)"
            stroke="rgb(47,138,115)"
            strokeOpacity={0.72}
            strokeWidth={1.4}
          />
        ),
      )}
    </svg>
  );
}
