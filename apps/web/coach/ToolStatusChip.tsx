import type { ToolStatus } from "./viewMessages";

// The latest tool event of a reply; it stays after the reply ends.
export function ToolStatusChip({ status }: { status: ToolStatus }) {
  return (
    <span
      className={status.phase === "error" ? "coach-tool-chip coach-tool-chip-error" : "coach-tool-chip"}
      title={status.toolName}
    >
      <span aria-hidden="true">{status.emoji ?? "◇"}</span>
      <span>{status.label}</span>
      {status.phase === "start" ? <span className="coach-dot motion-breathe" aria-hidden="true" /> : null}
    </span>
  );
}
