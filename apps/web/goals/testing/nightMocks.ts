import { vi } from "vitest";
import type * as bridge from "../../desktop/bridge";
import type * as goals from "../../service/goals";

// What the night tests replace, as vi.mock factories: the goal operations serveNight answers, and the
// desktop calls, each answering that the host did it. Only types are imported here, so a factory can load
// this file while the module it replaces is still being mocked.

export function mockedGoalOperations(original: typeof goals): typeof goals {
  return {
    ...original,
    listGoals: vi.fn(),
    listGoalLoops: vi.fn(),
    listGoalAttempts: vi.fn(),
    requestTonightProtection: vi.fn(),
    updateAttempt: vi.fn(),
  };
}

export function mockedDesktopCalls(original: typeof bridge): typeof bridge {
  return {
    ...original,
    notifyDesktop: vi.fn(async () => true),
    showFocusOverlay: vi.fn(async () => true),
    showLockOverlay: vi.fn(async () => true),
  };
}
