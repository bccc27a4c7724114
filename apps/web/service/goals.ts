import { z } from "zod";
import { endpoint, jsonBody, segment, serviceClient, type ServiceClient } from "./client";
import {
  Goal,
  GoalLoop,
  InterventionAttempt,
  TonightProtection,
  type AttemptUpdate,
  type GoalUpdate,
} from "./goal-records";

export * from "./goal-records";

// Goals, their protection loops and attempts, and the event that tells views to reload them.

export const GOAL_LOOPS_CHANGED_EVENT = "Kova:goal-loops-changed";

/** Tells whoever shows loops or attempts to reload them. */
export function announceGoalLoopsChanged(events: EventTarget = window): void {
  events.dispatchEvent(new Event(GOAL_LOOPS_CHANGED_EVENT));
}

const GoalList = z.object({ goals: z.array(Goal) });
const GoalReply = z.object({ goal: Goal });
const LoopList = z.object({ loops: z.array(GoalLoop) });
const AttemptList = z.object({ attempts: z.array(InterventionAttempt) });
const AttemptReply = z.object({ attempt: InterventionAttempt });

export const listGoals = endpoint("GET", "/api/goals", GoalList);

export async function updateGoal(
  id: string,
  change: GoalUpdate,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<Goal> {
  const path = `/api/goals/${segment(id)}`;
  return (await client.request(GoalReply, path, jsonBody("PATCH", change, signal))).goal;
}

export async function activateGoal(
  id: string,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<Goal> {
  const path = `/api/goals/${segment(id)}/activate`;
  return (await client.request(GoalReply, path, { method: "POST", signal })).goal;
}

// Loops and attempts are listed per goal under the same path.
function goalListing<Reply extends z.ZodType>(listing: string, reply: Reply) {
  return (goalId: string, signal?: AbortSignal, client: ServiceClient = serviceClient) =>
    client.request(reply, `/api/goals/${segment(goalId)}/${listing}`, { signal });
}

const fetchLoops = goalListing("loops", LoopList);
const fetchAttempts = goalListing("attempts", AttemptList);

export async function listGoalLoops(
  goalId: string,
  signal?: AbortSignal,
  client?: ServiceClient,
): Promise<GoalLoop[]> {
  return (await fetchLoops(goalId, signal, client)).loops;
}

export async function listGoalAttempts(
  goalId: string,
  signal?: AbortSignal,
  client?: ServiceClient,
): Promise<InterventionAttempt[]> {
  return (await fetchAttempts(goalId, signal, client)).attempts;
}

/** Arms tonight's protection; the service picks the loop and plans the attempt. */
export const requestTonightProtection = endpoint(
  "POST",
  "/api/sleep-protection/tonight",
  TonightProtection,
);

export async function updateAttempt(
  id: string,
  change: AttemptUpdate,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<InterventionAttempt> {
  const path = `/api/intervention-attempts/${segment(id)}`;
  return (await client.request(AttemptReply, path, jsonBody("PATCH", change, signal))).attempt;
}
