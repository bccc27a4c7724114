import { invokeHost } from "./invoke";

// Page-side module: hands an address to the host's URL opener (the system's default browser or mail client).
export async function openUrl(address: string): Promise<void> {
  await invokeHost("opener.open_url", { url: address });
}
