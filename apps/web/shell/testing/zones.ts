import { afterEach, beforeEach, vi } from "vitest";

// Runs the enclosing describe's tests with the process in `zone` and fake timers, restoring both after.
export function inZone(zone: string) {
  const originalZone = process.env.TZ;
  beforeEach(() => {
    process.env.TZ = zone;
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    process.env.TZ = originalZone;
  });
}
