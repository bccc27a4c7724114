import { useEffect, useState } from "react";

/**
 * The current time, renewed on every minute while the page is visible and whenever the window comes
 * back: the desktop window is hidden rather than closed, so the page may sleep across midnight.
 */
export function useLocalClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    let timer: number | undefined;
    const schedule = () => {
      window.clearTimeout(timer);
      if (document.visibilityState === "hidden") return;
      const current = new Date();
      timer = window.setTimeout(renew, 60_000 - (current.getSeconds() * 1000 + current.getMilliseconds()));
    };
    const renew = () => {
      setNow(new Date());
      schedule();
    };
    schedule();
    document.addEventListener("visibilitychange", renew);
    window.addEventListener("focus", renew);
    return () => {
      window.clearTimeout(timer);
      document.removeEventListener("visibilitychange", renew);
      window.removeEventListener("focus", renew);
    };
  }, []);
  return now;
}
