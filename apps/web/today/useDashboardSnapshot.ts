import { useEffect, useState } from "react";
import { getDashboardSnapshot, type DashboardSnapshot } from "../service/dashboard";
import { describeError } from "../service/errors";

export type SnapshotLoad =
  | { status: "loading" }
  | { status: "ok"; snapshot: DashboardSnapshot; loadId: number }
  | { status: "error"; message: string };

type Settled = SnapshotLoad & { date: string };

let loads = 0;

/** The snapshot of `date`; a new date cancels the earlier request, and a reply for another date never shows. */
export function useDashboardSnapshot(date: string): SnapshotLoad {
  const [settled, setSettled] = useState<Settled | null>(null);
  useEffect(() => {
    const controller = new AbortController();
    getDashboardSnapshot(date, controller.signal).then(
      (snapshot) => {
        if (!controller.signal.aborted) setSettled({ date, status: "ok", snapshot, loadId: ++loads });
      },
      (failure: unknown) => {
        if (!controller.signal.aborted) setSettled({ date, status: "error", message: describeError(failure) });
      },
    );
    return () => controller.abort();
  }, [date]);
  return settled && settled.date === date ? settled : { status: "loading" };
}
