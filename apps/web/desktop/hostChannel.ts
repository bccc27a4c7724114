// The object the desktop host injects into the top frame of every page it hosts. Its presence is the whole
// host test; every page-side module below reaches the host through it.
export interface HostChannel {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    __kovaHost?: HostChannel;
  }
}

export function findHostChannel(): HostChannel | undefined {
  return typeof window === "undefined" ? undefined : window.__kovaHost;
}
