import { useCallback, useEffect, useRef, useState } from "react";
import {
  GOAL_LOOPS_CHANGED_EVENT,
  listGoalAttempts,
  listGoalLoops,
  listGoals,
  type Goal,
  type GoalLoop,
  type InterventionAttempt,
} from "../service/goals";
import { announceTonight } from "./announcements";
import { currentLoop, nextChangeAfter, sleepGoal, tonightOf } from "./tonight";
import { useTonightActions, type TonightActions } from "./useTonightActions";

export type NightLoopState =
  | { kind: "loading" }
  | { kind: "empty" }
  | {
      kind: "ready";
      goal: Goal;
      loop: GoalLoop | null;
      attempt: InterventionAttempt | null;
      quiet: boolean;
      /** When the load that found this began; moments up to it are already reflected. */
      checkedAt: Date;
    };

type Ready = Extract<NightLoopState, { kind: "ready" }>;

// Timers stop during system sleep and may run late in a hidden page: the clock is looked at this often too.
export const CLOCK_CHECK_MS = 60_000;
// A moment is reloaded a little after it is due, so that the service has crossed it as well.
export const DUE_MARGIN_MS = 500;
const LONGEST_TIMER_MS = 24 * 60 * 60 * 1000;

async function loadNightLoop(signal: AbortSignal, checkedAt: Date): Promise<NightLoopState> {
  const { goals } = await listGoals(signal);
  const goal = sleepGoal(goals);
  if (goal === null) return { kind: "empty" };
  const [loops, attempts] = await Promise.all([
    listGoalLoops(goal.id, signal),
    listGoalAttempts(goal.id, signal),
  ]);
  return { kind: "ready", goal, loop: currentLoop(loops), ...tonightOf(attempts, new Date()), checkedAt };
}

export type NightLoop = {
  state: NightLoopState;
  expanded: boolean;
  setExpanded: (expanded: boolean) => void;
  now: Date;
  actions: TonightActions;
};

/**
 * Tonight's protection as the night loop shows it. It loads on mount, when the window is focused or shown
 * again, when loops change, and at the moments tonight's attempt starts and ends, so protection arrives on
 * time while the window sits hidden in the tray. Only the most recently started load is applied.
 */
export function useNightLoop(): NightLoop {
  const [state, setState] = useState<NightLoopState>({ kind: "loading" });
  const [expanded, setExpanded] = useState(false);
  const [now, setNow] = useState(() => new Date());
  const latestLoad = useRef(0);
  const loaded = useRef(false);
  const controllers = useRef(new Set<AbortController>());

  const load = useCallback(async () => {
    const id = ++latestLoad.current;
    const controller = new AbortController();
    controllers.current.add(controller);
    try {
      const next = await loadNightLoop(controller.signal, new Date());
      if (id !== latestLoad.current || controller.signal.aborted) return;
      loaded.current = true;
      setState(next);
      if (next.kind === "empty") setExpanded(false);
      if (announceTonight(next.kind === "ready" ? next.attempt : null)) setExpanded(true);
    } catch {
      if (id !== latestLoad.current || controller.signal.aborted) return;
      if (loaded.current) {
        console.warn("Failed to refresh night loop");
        return;
      }
      loaded.current = true;
      console.warn("Failed to load night loop");
      setState({ kind: "empty" });
    } finally {
      controllers.current.delete(controller);
    }
  }, []);

  useEffect(() => {
    const owned = controllers.current;
    const reload = () => void load();
    const reloadWhenShown = () => {
      if (document.visibilityState === "visible") reload();
    };
    reload();
    window.addEventListener("focus", reload);
    window.addEventListener(GOAL_LOOPS_CHANGED_EVENT, reload);
    document.addEventListener("visibilitychange", reloadWhenShown);
    return () => {
      window.removeEventListener("focus", reload);
      window.removeEventListener(GOAL_LOOPS_CHANGED_EVENT, reload);
      document.removeEventListener("visibilitychange", reloadWhenShown);
      latestLoad.current += 1;
      owned.forEach((controller) => controller.abort());
    };
  }, [load]);

  // The next known change of tonight: a timer for it, and a look at the clock every minute in case the
  // timer was held up (system sleep, a throttled hidden page); a passed moment reloads at once.
  useEffect(() => {
    if (state.kind !== "ready") return;
    const due = nextChangeAfter(state, state.checkedAt);
    const clock = window.setInterval(() => {
      const current = new Date();
      setNow(current);
      if (due !== null && current.getTime() >= due.getTime()) void load();
    }, CLOCK_CHECK_MS);
    const timer =
      due === null
        ? undefined
        : window.setTimeout(
            () => void load(),
            Math.min(Math.max(due.getTime() - Date.now(), 0) + DUE_MARGIN_MS, LONGEST_TIMER_MS),
          );
    return () => {
      window.clearInterval(clock);
      window.clearTimeout(timer);
    };
  }, [state, load]);

  // Every new state is announced where it is set: the desktop hears of each attempt and status once.
  // An action's answer is newer than any load still under way.
  const applyAction = useCallback((change: (ready: Ready) => Ready) => {
    latestLoad.current += 1;
    setState((current) => (current.kind === "ready" ? change(current) : current));
  }, []);

  const actions = useTonightActions({
    onArmed: ({ loop, attempt }) => {
      applyAction((ready) => ({ ...ready, loop, attempt, quiet: false, checkedAt: new Date() }));
      setExpanded(true);
      announceTonight(attempt);
    },
    onSkipped: () => {
      applyAction((ready) => ({ ...ready, attempt: null, quiet: true, checkedAt: new Date() }));
      setExpanded(false);
      announceTonight(null);
    },
  });

  return { state, expanded, setExpanded, now, actions };
}
