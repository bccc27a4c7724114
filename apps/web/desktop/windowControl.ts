import { invokeHost } from "./invoke";

// Page-side module: the host turns a window's close into hiding it, so its page stays loaded.
export async function closeOwnWindow(): Promise<void> {
  await invokeHost("window.close");
}
