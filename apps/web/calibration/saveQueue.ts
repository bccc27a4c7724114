import type { Calibration, CalibrationPatch } from "../service/calibration";

// One change of the calibration in flight per flow, so replies can never land out of order. Changes
// asked for meanwhile wait and travel together, the latest answer of each member winning.

export type SendChange = (change: CalibrationPatch) => Promise<Calibration>;

export class CalibrationSaveQueue {
  readonly #send: SendChange;
  #tail: Promise<unknown> = Promise.resolve();
  #waiting: { change: CalibrationPatch; stored: Promise<Calibration> } | null = null;

  constructor(send: SendChange) {
    this.#send = send;
  }

  /** Stores `change` once every earlier change has been answered; settles with the reply that carried it. */
  save(change: CalibrationPatch): Promise<Calibration> {
    if (this.#waiting) {
      Object.assign(this.#waiting.change, change);
      return this.#waiting.stored;
    }
    const batch = { change: { ...change } } as { change: CalibrationPatch; stored: Promise<Calibration> };
    batch.stored = this.#after(() => {
      if (this.#waiting === batch) this.#waiting = null;
      return this.#send(batch.change);
    });
    this.#waiting = batch;
    return batch.stored;
  }

  /** Runs `work` (which may send changes of its own) once every earlier change has been answered. */
  run<T>(work: () => Promise<T>): Promise<T> {
    this.#waiting = null;
    return this.#after(work);
  }

  #after<T>(work: () => Promise<T>): Promise<T> {
    const next = this.#tail.then(work, work);
    this.#tail = next.catch(() => undefined);
    return next;
  }
}
