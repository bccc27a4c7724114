import { findHostChannel } from "./hostChannel";

// Page-side module: loaded only inside the host, on the first operation that calls a host command.
export function invokeHost(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const channel = findHostChannel();
  if (!channel) {
    return Promise.reject(new Error("the desktop host is not available"));
  }
  return channel.invoke(command, args);
}
