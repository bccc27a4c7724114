import type { CSSProperties } from "react";
import { Card } from "./Card";
import { classNames } from "./classNames";
import "./kit.css";

export function SkeletonBar({ className, style }: { className?: string; style?: CSSProperties }) {
  return <div className={classNames("skeleton-bar", className)} style={style} aria-hidden="true" />;
}

export function SkeletonCard({ className }: { className?: string }) {
  return (
    <Card className={classNames("skeleton-card", className)} aria-hidden="true">
      <SkeletonBar style={{ height: 12, width: 96, marginBottom: 20 }} />
      <SkeletonBar style={{ height: 36, width: 176, marginBottom: 16 }} />
      <SkeletonBar style={{ height: 12, width: "100%" }} />
    </Card>
  );
}
