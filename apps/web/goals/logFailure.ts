/** Runs a desktop call whose failure changes nothing but a warning in the log. */
export function logFailure(work: () => Promise<unknown>, warning: string): Promise<void> {
  return work().then(
    () => undefined,
    () => console.warn(warning),
  );
}
