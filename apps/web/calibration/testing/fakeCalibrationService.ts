import type { Calibration, CalibrationPatch } from "../../service/calibration";
import { calibration as storedCalibration } from "../../service/fixtures";

// A calibration service whose replies the test hands out one by one, in any order it likes.

export type HeldReply<T> = { resolve: (value: T) => void; reject: (failure: unknown) => void };

export function fakeCalibrationService(initial: Partial<Calibration> = {}) {
  let stored = { ...storedCalibration(), ...initial } as Calibration;
  const load: Array<HeldReply<Calibration>> = [];
  const changes: Array<{ change: CalibrationPatch } & HeldReply<Calibration>> = [];
  return {
    get stored() {
      return stored;
    },
    load,
    changes,
    getCalibration: () =>
      new Promise<Calibration>((resolve, reject) => {
        load.push({ resolve: () => resolve(stored), reject });
      }),
    updateCalibration: (change: CalibrationPatch) =>
      new Promise<Calibration>((resolve, reject) => {
        changes.push({
          change,
          // Applied when answered, as the service would when it handles the request.
          resolve: () => {
            stored = { ...stored, ...change } as Calibration;
            resolve(stored);
          },
          reject,
        });
      }),
  };
}
