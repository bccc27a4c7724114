import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { classNames } from "../shell/kit";
import { dayKind, dayState, type DayKind, type DayState } from "./journey";
import { cardPlacement, MAP_WIDTH, mapHeight, stopPosition, stopRadius, trailPath } from "./journeyMap";
import { useElementSize } from "./useElementSize";

type JourneyMapProps = {
  total: number;
  today: number;
  selected: number | null;
  onSelect: (day: number) => void;
  /** The selected day's card, hung beside its stop. */
  card: ReactNode;
};

const STATE_WORDS: Record<DayState, string> = { done: "done", tonight: "tonight", locked: "upcoming" };

export function JourneyMap({ total, today, selected, onSelect, card }: JourneyMapProps) {
  const frame = useRef<HTMLDivElement>(null);
  const cardSlot = useRef<HTMLDivElement>(null);
  const todayButton = useRef<HTMLButtonElement>(null);
  const [hovered, setHovered] = useState<number | null>(null);
  // Until the frame is measured the map is taken at its drawing size.
  const width = useElementSize(frame).width || MAP_WIDTH;
  const { height: cardHeight } = useElementSize(cardSlot);
  const height = mapHeight(total);
  const days = Array.from({ length: total }, (_, index) => index + 1);
  const placement = selected !== null ? cardPlacement(selected, total, width) : null;

  // A long journey opens on today's stop, wherever it lies.
  useEffect(() => {
    todayButton.current?.scrollIntoView?.({ block: "center" });
  }, []);

  // The card may hang past the drawing's edge: the map keeps room for it.
  const overhang = placement ? Math.max(placement.offset + cardHeight - (height * width) / MAP_WIDTH, 0) : 0;

  return (
    <div
      className="journey-map"
      ref={frame}
      style={{ marginBottom: overhang }}
    >
      <svg
        className="journey-drawing"
        viewBox={`0 0 ${MAP_WIDTH} ${height}`}
        preserveAspectRatio="xMidYMin meet"
        aria-hidden="true"
      >
        <title>{`Goal journey: day ${today} of ${total}`}</title>
        <defs>
          <radialGradient id="journey-halo-fill">
            <stop offset="0%" stopColor="#9ff0d2" stopOpacity="0.5" />
            <stop offset="60%" stopColor="#7fe8c8" stopOpacity="0.18" />
            <stop offset="100%" stopColor="#7fe8c8" stopOpacity="0" />
          </radialGradient>
        </defs>
        <path className="journey-trail" d={trailPath(total)} />
        {days.map((day) => (
          <Stop
            key={day}
            day={day}
            kind={dayKind(day, total)}
            state={dayState(day, today)}
            lifted={day === hovered || day === selected}
            selected={day === selected}
          />
        ))}
      </svg>
      {days.map((day) => {
        const { x, y } = stopPosition(day);
        const radius = stopRadius(dayKind(day, total), day === today);
        const state = dayState(day, today);
        return (
          <button
            key={day}
            ref={day === today ? todayButton : undefined}
            type="button"
            className="journey-stop-button"
            style={{
              left: `${(x / MAP_WIDTH) * 100}%`,
              top: `${(y / height) * 100}%`,
              width: `${((2 * (radius + 8)) / MAP_WIDTH) * 100}%`,
            }}
            aria-label={`Day ${day}, ${STATE_WORDS[state]}`}
            aria-pressed={day === selected}
            onClick={() => onSelect(day)}
            onMouseEnter={() => setHovered(day)}
            onMouseLeave={() => setHovered(null)}
            onFocus={() => setHovered(day)}
            onBlur={() => setHovered(null)}
          />
        );
      })}
      {placement && card ? (
        <div
          ref={cardSlot}
          className={`journey-card-slot journey-card-${placement.side}`}
          style={{
            left: placement.left,
            width: placement.width,
            ...(placement.side === "below" ? { top: placement.offset } : { bottom: placement.offset }),
            ["--pointer-x" as string]: `${placement.pointerX}px`,
          }}
        >
          {card}
        </div>
      ) : null}
    </div>
  );
}

type StopProps = { day: number; kind: DayKind; state: DayState; lifted: boolean; selected: boolean };

function Stop({ day, kind, state, lifted, selected }: StopProps) {
  const { x, y } = stopPosition(day);
  const isToday = state === "tonight";
  const radius = stopRadius(kind, isToday);
  const origin: CSSProperties = { transformOrigin: `${x}px ${y}px` };
  const haloStyle = {
    ...origin,
    "--halo-from": (radius + 12) / (radius + 18),
    "--halo-to": (radius + 24) / (radius + 18),
  } as CSSProperties;
  return (
    <g className={classNames("journey-stop", `journey-stop-${state}`, lifted && "journey-stop-lifted")} style={origin}>
      {isToday ? <circle className="journey-halo" cx={x} cy={y} r={radius + 18} style={haloStyle} /> : null}
      {selected && !isToday ? <circle className="journey-ring" cx={x} cy={y} r={radius + 6} /> : null}
      {kind === "normal" ? (
        <circle className="journey-stop-shape" cx={x} cy={y} r={radius} />
      ) : (
        <rect
          className="journey-stop-shape"
          x={x - radius}
          y={y - radius}
          width={2 * radius}
          height={2 * radius}
          rx={0.42 * radius}
        />
      )}
      <StopMark x={x} y={y} day={day} kind={kind} state={state} />
    </g>
  );
}

function StopMark({ x, y, day, kind, state }: { x: number; y: number; day: number; kind: DayKind; state: DayState }) {
  if (state === "tonight") return <circle className="journey-today-dot" cx={x} cy={y} r={4.5} />;
  if (kind !== "normal") {
    return (
      <text className="journey-glyph" x={x} y={y} textAnchor="middle" dominantBaseline="central">
        {kind === "final" ? "★" : "◇"}
      </text>
    );
  }
  if (state === "done") {
    return <path className="journey-tick" d={`M ${x - 6} ${y} l 4 4 l 8 -8`} />;
  }
  return (
    <text className="journey-number" x={x} y={y} textAnchor="middle" dominantBaseline="central">
      {day}
    </text>
  );
}
