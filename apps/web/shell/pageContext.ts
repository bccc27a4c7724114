import { createContext, useContext } from "react";
import type { User } from "../service/account";

export type PageContextValue = { authUser: User | null };

// Outside the layout nobody has handed a user down, so pages see null there.
export const PageContext = createContext<PageContextValue>({ authUser: null });

export function usePageContext(): PageContextValue {
  return useContext(PageContext);
}
