import { useEffect, useState } from "react";
import { getSession, type User } from "../service/account";
import { onAuthChanged } from "../service/client";
import { getGarminStatus, type GarminStatus } from "../service/connectors";

export type ApiProbe = { state: "loading" } | { state: "ready"; garmin: GarminStatus } | { state: "error"; message: string };

export type ServiceStart = {
  probe: ApiProbe;
  sessionLoading: boolean;
  user: User | null;
};

// Once per UI root: is the service reachable, who is signed in, and every later change of the signed-in user.
export function useServiceStart(): ServiceStart {
  const [probe, setProbe] = useState<ApiProbe>({ state: "loading" });
  const [sessionLoading, setSessionLoading] = useState(true);
  const [user, setUser] = useState<User | null>(null);

  useEffect(() => {
    const stopListening = onAuthChanged((changed) => setUser(changed ?? null));
    const controller = new AbortController();
    const { signal } = controller;

    getGarminStatus(signal).then(
      (garmin) => {
        if (!signal.aborted) setProbe({ state: "ready", garmin });
      },
      (failure: unknown) => {
        if (!signal.aborted) {
          setProbe({ state: "error", message: failure instanceof Error ? failure.message : String(failure) });
        }
      },
    );

    getSession(signal)
      .then(
        (envelope) => {
          if (!signal.aborted) setUser(envelope.user);
        },
        (failure: unknown) => {
          if (!signal.aborted) console.warn("Failed to load auth session", failure);
        },
      )
      .finally(() => {
        if (!signal.aborted) setSessionLoading(false);
      });

    return () => {
      controller.abort();
      stopListening();
    };
  }, []);

  return { probe, sessionLoading, user };
}
