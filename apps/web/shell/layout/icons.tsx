import type { ReactNode } from "react";
import { BrandMark } from "../kit";
import type { NavIcon } from "../routes";

function Icon({ size = 20, children }: { size?: number; children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 20 20"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.5}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {children}
    </svg>
  );
}

export function SpeechBubbleIcon({ size }: { size?: number }) {
  return (
    <Icon size={size}>
      <path d="M4 4.5h12a1.5 1.5 0 0 1 1.5 1.5v7a1.5 1.5 0 0 1-1.5 1.5H9l-4 3v-3H4A1.5 1.5 0 0 1 2.5 13V6A1.5 1.5 0 0 1 4 4.5Z" />
    </Icon>
  );
}

export function TargetIcon({ size }: { size?: number }) {
  return (
    <Icon size={size}>
      <circle cx={10} cy={10} r={6} />
      <circle cx={10} cy={10} r={2.5} />
      <path d="M10 1.5v3M10 15.5v3M1.5 10h3M15.5 10h3" />
    </Icon>
  );
}

export function HeadAndShouldersIcon({ size }: { size?: number }) {
  return (
    <Icon size={size}>
      <circle cx={10} cy={7} r={3.5} />
      <path d="M3.5 17.5c.8-3.3 3.4-5 6.5-5s5.7 1.7 6.5 5" />
    </Icon>
  );
}

export function SunIcon({ size }: { size?: number }) {
  return (
    <Icon size={size}>
      <circle cx={10} cy={10} r={3.5} />
      <path d="M10 2v1.8M10 16.2V18M2 10h1.8M16.2 10H18M4.3 4.3l1.3 1.3M14.4 14.4l1.3 1.3M4.3 15.7l1.3-1.3M14.4 5.6l1.3-1.3" />
    </Icon>
  );
}

export function ExitIcon({ size }: { size?: number }) {
  return (
    <Icon size={size}>
      <path d="M8 3.5H5A1.5 1.5 0 0 0 3.5 5v10A1.5 1.5 0 0 0 5 16.5h3M12.5 6.5 16 10l-3.5 3.5M16 10H8" />
    </Icon>
  );
}

export function ChevronIcon({ direction, size = 16 }: { direction: "left" | "right" | "up-down"; size?: number }) {
  const paths = {
    left: "M12 5l-5 5 5 5",
    right: "M8 5l5 5-5 5",
    "up-down": "M6.5 8 10 4.5 13.5 8M6.5 12l3.5 3.5 3.5-3.5",
  };
  return (
    <Icon size={size}>
      <path d={paths[direction]} />
    </Icon>
  );
}

export function NavItemIcon({ icon, size = 20 }: { icon: NavIcon; size?: number }) {
  switch (icon) {
    case "speech-bubble":
      return <SpeechBubbleIcon size={size} />;
    case "target":
      return <TargetIcon size={size} />;
    case "ring-emblem":
      return <BrandMark size={18} />;
    case "head-and-shoulders":
      return <HeadAndShouldersIcon size={size} />;
  }
}
