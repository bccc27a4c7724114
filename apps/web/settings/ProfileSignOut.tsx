import { useRef } from "react";
import { useWideLayout } from "../shell/layout/useWideLayout";
import { useSignOut } from "../shell/useSignOut";

// Narrow windows have no account menu (it needs 768 px), so the profile offers sign-out up to that width.
export function ProfileSignOut() {
  const wide = useWideLayout();
  const { loggingOut, error, signOut } = useSignOut();
  const signingOut = useRef(false);
  if (wide) return null;

  function press() {
    if (signingOut.current) return;
    signingOut.current = true;
    void signOut().finally(() => {
      signingOut.current = false;
    });
  }

  return (
    <div className="profile-sign-out">
      <button type="button" className="button button-jade" disabled={loggingOut} onClick={press}>
        {loggingOut ? "Signing out..." : "Sign out"}
      </button>
      {error ? (
        <p className="profile-sign-out-error" role="alert">
          {error}
        </p>
      ) : null}
    </div>
  );
}
