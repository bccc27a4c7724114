import { useCallback, useState } from "react";
import { logOut } from "../service/account";
import { announceAuthChanged } from "../service/client";

export type SignOutAction = {
  loggingOut: boolean;
  error: string | null;
  signOut: () => Promise<void>;
};

// Each view that offers sign-out keeps its own progress and error.
export function useSignOut(): SignOutAction {
  const [loggingOut, setLoggingOut] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const signOut = useCallback(async () => {
    setError(null);
    setLoggingOut(true);
    try {
      await logOut();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
      setLoggingOut(false);
      return;
    }
    // The view that offered sign-out goes away with the layout, so it stays in its signing-out state.
    announceAuthChanged(null);
  }, []);

  return { loggingOut, error, signOut };
}
