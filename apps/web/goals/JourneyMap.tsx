import { memo, useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode, type Ref } from "react";
import { classNames } from "../shell/kit";
import { dayKind, dayState, type DayKind, type DayState } from "./journey";
import { cardPlacement, doneStopPaths, MAP_WIDTH, mapHeight, stopPosition, stopRadius, trailPath } from "./journeyMap";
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
  const days = useMemo(() => Array.from({ length: total }, (_, index) => index + 1), [total]);
  const placement = selected !== null ? cardPlacement(selected, total, width) : null;
  // Plain done days are most of a long journey: drawn as one batch, but for a hovered or chosen one, lifted.
  const batched = useMemo(
    () => new Set(days.filter((day) => day < today && dayKind(day, total) === "normal" && day !== hovered && day !== selected)),
    [days, total, today, hovered, selected],
  );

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
      <Halo day={today} radius={stopRadius(dayKind(today, total), true)} height={height} />
      <svg
        className="journey-drawing"
        viewBox={`0 0 ${MAP_WIDTH} ${height}`}
        preserveAspectRatio="xMidYMin meet"
        aria-hidden="true"
      >
        <title>{`Goal journey: day ${today} of ${total}`}</title>
        <path className="journey-trail" d={trailPath(total)} />
        <DoneStops days={batched} />
        {days.filter((day) => !batched.has(day)).map((day) => (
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
      {days.map((day) => (
        <StopButton
          key={day}
          ref={day === today ? todayButton : undefined}
          day={day}
          radius={stopRadius(dayKind(day, total), day === today)}
          state={dayState(day, today)}
          height={height}
          selected={day === selected}
          onSelect={onSelect}
          onHover={setHovered}
        />
      ))}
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

// Today's glow lies under the drawing in a layer of its own, so that its endless pulse moves a composited
// layer (transform and opacity) and never repaints the map's hundreds of stops.
function Halo({ day, radius, height }: { day: number; radius: number; height: number }) {
  const { x, y } = stopPosition(day);
  const style = {
    left: `${(x / MAP_WIDTH) * 100}%`,
    top: `${(y / height) * 100}%`,
    width: `${((2 * (radius + 18)) / MAP_WIDTH) * 100}%`,
    "--halo-from": (radius + 12) / (radius + 18),
    "--halo-to": (radius + 24) / (radius + 18),
  } as CSSProperties;
  return <div className="journey-halo" style={style} aria-hidden="true" />;
}

type StopButtonProps = {
  ref?: Ref<HTMLButtonElement>;
  day: number;
  radius: number;
  state: DayState;
  height: number;
  selected: boolean;
  onSelect: (day: number) => void;
  onHover: (day: number | null) => void;
};

// One invisible button over each stop, so that every day is reached by Tab, Enter and Space.
const StopButton = memo(function StopButton({ ref, day, radius, state, height, selected, onSelect, onHover }: StopButtonProps) {
  const { x, y } = stopPosition(day);
  const width = ((2 * (radius + 8)) / MAP_WIDTH) * 100;
  return (
    <button
      ref={ref}
      type="button"
      className="journey-stop-button"
      style={{
        left: `${(x / MAP_WIDTH) * 100}%`,
        top: `${(y / height) * 100}%`,
        width: `${width}%`,
        // Centred on the stop by margins (percentages of the map's width, like the square's side) rather than
        // a transform, which would give each of hundreds of buttons a compositing node of its own.
        margin: `${-width / 2}% 0 0 ${-width / 2}%`,
      }}
      aria-label={`Day ${day}, ${STATE_WORDS[state]}`}
      aria-pressed={selected}
      onClick={() => onSelect(day)}
      onMouseEnter={() => onHover(day)}
      onMouseLeave={() => onHover(null)}
      onFocus={() => onHover(day)}
      onBlur={() => onHover(null)}
    />
  );
});

// Three paths for hundreds of stops: a few DOM nodes to style, lay out and paint instead of four per stop.
const DoneStops = memo(function DoneStops({ days }: { days: ReadonlySet<number> }) {
  const { shadows, discs, ticks } = doneStopPaths(days);
  return (
    <g className="journey-stop-done">
      <path className="journey-stop-shadow" d={shadows} />
      <path className="journey-stop-shape" d={discs} />
      <path className="journey-tick" d={ticks} />
    </g>
  );
});

type StopProps = { day: number; kind: DayKind; state: DayState; lifted: boolean; selected: boolean };

// Memoised: hovering or choosing a day redraws two stops, not hundreds.
const Stop = memo(function Stop({ day, kind, state, lifted, selected }: StopProps) {
  const { x, y } = stopPosition(day);
  const isToday = state === "tonight";
  const radius = stopRadius(kind, isToday);
  const origin: CSSProperties = { transformOrigin: `${x}px ${y}px` };
  return (
    <g className={classNames("journey-stop", `journey-stop-${state}`, lifted && "journey-stop-lifted")} style={origin}>
      {state === "done" ? <circle className="journey-stop-shadow" cx={x} cy={y + 5} r={radius + 1} /> : null}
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
});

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
