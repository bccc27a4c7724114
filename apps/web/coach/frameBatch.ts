// Runs a render step at most once per animation frame however often it is asked for, and at once when
// flushed, so a fast reply costs one render per frame instead of one per event.
export class FrameBatch {
  #frame: number | null = null;
  readonly #step: () => void;

  constructor(step: () => void) {
    this.#step = step;
  }

  request(): void {
    if (this.#frame === null) {
      this.#frame = requestAnimationFrame(() => {
        this.#frame = null;
        this.#step();
      });
    }
  }

  /** Runs a requested step now; nothing when none is waiting. */
  flush(): void {
    if (this.#frame !== null) {
      cancelAnimationFrame(this.#frame);
      this.#frame = null;
      this.#step();
    }
  }
}
