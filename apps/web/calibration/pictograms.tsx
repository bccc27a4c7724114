import type { ReactNode } from "react";

// Line-art pictograms of the calibration, drawn on a 48-unit square in the current text colour.

export type PictogramName =
  | "moon"
  | "sun"
  | "leaf"
  | "barbell"
  | "rings"
  | "bars"
  | "phone"
  | "calendar"
  | "apple"
  | "zigzag"
  | "bolt"
  | "briefcase"
  | "speech-bubble"
  | "sliders"
  | "pencil"
  | "chevron-right"
  | "chevron-left"
  | "cross"
  | "check"
  | "plus";

const drawings: Record<PictogramName, ReactNode> = {
  moon: <path d="M31 9.5A15.5 15.5 0 1 0 38.5 33 12.5 12.5 0 0 1 31 9.5Z" />,
  sun: (
    <>
      <circle cx={24} cy={24} r={7.5} />
      <path d="M24 6v5M24 37v5M6 24h5M37 24h5M11.3 11.3l3.5 3.5M33.2 33.2l3.5 3.5M11.3 36.7l3.5-3.5M33.2 14.8l3.5-3.5" />
    </>
  ),
  leaf: (
    <>
      <path d="M10 38C10 20 22 10 39 9c0 17-10 29-27 29Z" />
      <path d="M10 38 28 20" />
    </>
  ),
  barbell: <path d="M6 20v8M10 16v16M14 18v12M14 24h20M34 18v12M38 16v16M42 20v8" />,
  rings: (
    <>
      <circle cx={24} cy={24} r={4} />
      <circle cx={24} cy={24} r={9.5} />
      <circle cx={24} cy={24} r={15} />
      <circle cx={24} cy={24} r={20} />
    </>
  ),
  bars: <path d="M9 38V26M17 38V14M25 38V22M33 38V10M41 38V30" />,
  phone: (
    <>
      <rect x={14} y={6} width={20} height={36} rx={4} />
      <path d="M21 36h6" />
    </>
  ),
  calendar: (
    <>
      <rect x={8} y={10} width={32} height={30} rx={4} />
      <path d="M8 18h32M16 6v8M32 6v8M16 25h2M23 25h2M30 25h2M16 32h2M23 32h2M30 32h2" />
    </>
  ),
  apple: (
    <>
      <path d="M24 16c-3-3-12-3-14 5s4 20 9 20c2 0 3-1 5-1s3 1 5 1c5 0 11-12 9-20s-11-8-14-5Z" />
      <path d="M24 16c0-4 2-7 6-9" />
    </>
  ),
  zigzag: <path d="M5 30l7-12 8 14 8-16 8 12 7-8" />,
  bolt: <path d="M27 5 12 27h11l-2 16 15-22H25l2-16Z" />,
  briefcase: (
    <>
      <rect x={7} y={15} width={34} height={24} rx={4} />
      <path d="M18 15v-3a3 3 0 0 1 3-3h6a3 3 0 0 1 3 3v3M7 25h34" />
    </>
  ),
  "speech-bubble": <path d="M11 10h26a4 4 0 0 1 4 4v16a4 4 0 0 1-4 4H22l-9 7v-7h-2a4 4 0 0 1-4-4V14a4 4 0 0 1 4-4Z" />,
  sliders: <path d="M10 14h28M10 24h28M10 34h28M18 10v8M30 20v8M22 30v8" />,
  pencil: <path d="M31 9l8 8-21 21-10 2 2-10 21-21ZM27 13l8 8" />,
  "chevron-right": <path d="M19 12l12 12-12 12" />,
  "chevron-left": <path d="M29 12 17 24l12 12" />,
  cross: <path d="M14 14l20 20M34 14 14 34" />,
  check: <path d="M12 25l8 8 16-17" />,
  plus: <path d="M24 12v24M12 24h24" />,
};

export function Pictogram({
  name,
  size = 42,
  strokeWidth = 2,
  className,
}: {
  name: PictogramName;
  size?: number;
  strokeWidth?: number;
  className?: string;
}) {
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 48 48"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {drawings[name]}
    </svg>
  );
}
