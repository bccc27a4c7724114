import { useCallback, useLayoutEffect, useMemo, useRef, type RefObject } from "react";

// Keeps the message list at its end while new content arrives, until the user scrolls away from it by
// wheel, touch, keyboard or scrollbar; coming back within 80 pixels of the end holds it there again.

export const STICK_DISTANCE = 80;

export interface StickToBottom {
  /** Holds the list at its end again (the user's own message). */
  stick: () => void;
  onUserGesture: () => void;
  onScroll: () => void;
  /** Scrolls to the end when holding there; called after every change of the content. */
  follow: () => void;
}

function scrollToEnd(element: HTMLElement): number {
  element.scrollTop = element.scrollHeight;
  return element.scrollTop;
}

export function useStickToBottom(area: RefObject<HTMLDivElement | null>): StickToBottom {
  const sticking = useRef(true);
  // Where the view itself last scrolled to; a scroll event that lands there is the view's own.
  const ownScrollTop = useRef<number | null>(null);

  const evaluate = useCallback(() => {
    const element = area.current;
    if (!element) return;
    sticking.current = element.scrollHeight - element.scrollTop - element.clientHeight < STICK_DISTANCE;
  }, [area]);

  return useMemo(
    () => ({
      stick: () => {
        sticking.current = true;
      },
      onUserGesture: () => {
        requestAnimationFrame(evaluate);
      },
      onScroll: () => {
        const element = area.current;
        if (!element) return;
        if (ownScrollTop.current !== null && Math.abs(element.scrollTop - ownScrollTop.current) < 1) return;
        ownScrollTop.current = null;
        evaluate();
      },
      follow: () => {
        const element = area.current;
        if (!element || !sticking.current) return;
        ownScrollTop.current = scrollToEnd(element);
      },
    }),
    [area, evaluate],
  );
}

/** Follows `content` to the end of the list after each change, before the browser paints. */
export function useFollowContent(scroll: StickToBottom, content: unknown): void {
  useLayoutEffect(() => {
    scroll.follow();
  }, [scroll, content]);
}
