import { jsonBody, serviceClient, type ServiceClient } from "./client";
import { SessionEnvelope, type Credentials, type ProfileUpdate } from "./user";

export { BiologicalSex, Credentials, ProfileUpdate, SessionEnvelope, User } from "./user";

// Who is signed in: every account reply is a SessionEnvelope whose token the desktop host keeps.

async function exchangeSession(
  client: ServiceClient,
  path: string,
  options: RequestInit,
): Promise<SessionEnvelope> {
  const envelope = await client.request(SessionEnvelope, path, options);
  await client.storeSession(envelope);
  return envelope;
}

export function getSession(
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<SessionEnvelope> {
  return exchangeSession(client, "/api/auth/me", { signal });
}

/** Changes the display name and tells every view about the user the service now reports. */
export async function updateProfile(
  change: ProfileUpdate,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<SessionEnvelope> {
  const envelope = await exchangeSession(client, "/api/auth/me", jsonBody("PATCH", change, signal));
  client.announceAuthChanged(envelope.user);
  return envelope;
}

function signInEndpoint(path: string) {
  return (
    credentials: Credentials,
    signal?: AbortSignal,
    client: ServiceClient = serviceClient,
  ): Promise<SessionEnvelope> => exchangeSession(client, path, jsonBody("POST", credentials, signal));
}

export const signUp = signInEndpoint("/api/auth/signup");
export const logIn = signInEndpoint("/api/auth/login");

export function logOut(
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<SessionEnvelope> {
  return exchangeSession(client, "/api/auth/logout", { method: "POST", signal });
}
