import { useCallback, useEffect, useState } from "react";
import { listGoals, type Goal } from "../service/goals";
import { featuredGoal } from "./coachTexts";

export interface CoachGoals {
  loadingGoals: boolean;
  featured: Goal | undefined;
  /** A goal replaces the one with its id; none drops the featured goal. */
  changeGoal: (goal: Goal | null) => void;
}

// The user's goals, read once per opening of the view, for the empty conversation's first-plan card.
export function useCoachGoals(): CoachGoals {
  const [goals, setGoals] = useState<Goal[]>([]);
  const [loadingGoals, setLoadingGoals] = useState(true);

  useEffect(() => {
    const controller = new AbortController();
    listGoals(controller.signal).then(
      (reply) => {
        if (controller.signal.aborted) return;
        setGoals(reply.goals);
        setLoadingGoals(false);
      },
      (failure: unknown) => {
        if (controller.signal.aborted) return;
        console.warn("Failed to refresh goals", failure);
        setLoadingGoals(false);
      },
    );
    return () => controller.abort();
  }, []);

  const changeGoal = useCallback((goal: Goal | null) => {
    setGoals((list) => {
      if (goal !== null) return list.map((entry) => (entry.id === goal.id ? goal : entry));
      const dropped = featuredGoal(list);
      return list.filter((entry) => entry !== dropped);
    });
  }, []);

  return { loadingGoals, featured: featuredGoal(goals), changeGoal };
}
