import { useCallback, useEffect, useRef, useState } from "react";
import {
  clearChatHistory,
  createConversation,
  deleteConversation,
  getConversationMessages,
  listConversations,
  streamChatReply,
  type Conversation,
} from "../service/chat";
import { FrameBatch } from "./frameBatch";
import {
  applyReplyEvent,
  errorEntry,
  exchangeEntries,
  replaceEntry,
  storedEntry,
  type ViewMessage,
} from "./viewMessages";

// The conversations, the open one's messages and the reply being read. Everything that decides whether a
// late answer still applies reads refs, which change at once, never state, which changes a render later.

export interface CoachConversation {
  conversations: Conversation[];
  selectedId: string | null;
  messages: ViewMessage[];
  composerText: string;
  setComposerText: (text: string) => void;
  streaming: boolean;
  creating: boolean;
  loadingConversations: boolean;
  /** The skeleton shows instead of the messages. */
  showingLoading: boolean;
  send: (text: string) => Promise<void>;
  stop: () => void;
  pick: (id: string) => void;
  startNew: () => Promise<void>;
  remove: (id: string) => Promise<void>;
  clear: () => Promise<void>;
}

function isAbort(signal: AbortSignal): boolean {
  return signal.aborted;
}

/** `onExchangeStart` runs as the user's message is added to the list. */
export function useCoachConversation(onExchangeStart: () => void): CoachConversation {
  const [conversations, setConversationState] = useState<Conversation[]>([]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [loadedId, setLoadedId] = useState<string | null>(null);
  const [messages, setMessages] = useState<ViewMessage[]>([]);
  const [composerText, setComposerText] = useState("");
  const [streaming, setStreaming] = useState(false);
  const [creating, setCreating] = useState(false);
  const [loadingConversations, setLoadingConversations] = useState(true);
  const [loadingMessages, setLoadingMessages] = useState(false);

  const selected = useRef<string | null>(null);
  const viewLoads = useRef<AbortController | null>(null);
  const historyLoad = useRef<AbortController | null>(null);
  const reply = useRef<AbortController | null>(null);
  // Held from the first look at a send until its reply has ended, so a second Enter cannot slip in.
  const sending = useRef(false);
  const creatingNow = useRef(false);
  // Counts creates and deletes: a listing asked for before one of them no longer tells the truth.
  const localChanges = useRef(0);
  const conversationList = useRef<Conversation[]>([]);

  const setConversations = useCallback((list: Conversation[]) => {
    conversationList.current = list;
    setConversationState(list);
  }, []);

  const shown = () => viewLoads.current !== null && !viewLoads.current.signal.aborted;

  const choose = useCallback((id: string | null) => {
    selected.current = id;
    setSelectedId(id);
  }, []);

  /** Opens a conversation the view already holds the messages of, without a history load. */
  const openAsLoaded = useCallback(
    (id: string) => {
      historyLoad.current?.abort();
      choose(id);
      setLoadedId(id);
      setLoadingMessages(false);
    },
    [choose],
  );

  const select = useCallback(
    async (id: string) => {
      historyLoad.current?.abort();
      const load = new AbortController();
      historyLoad.current = load;
      const views = viewLoads.current;
      views?.signal.addEventListener("abort", () => load.abort(), { once: true });
      choose(id);
      setLoadedId(null);
      setLoadingMessages(true);
      try {
        const history = await getConversationMessages(id, load.signal);
        if (isAbort(load.signal)) return;
        setMessages(history.messages.map((message) => storedEntry(message)));
      } catch (failure) {
        if (isAbort(load.signal)) return;
        setMessages([errorEntry(failure)]);
      }
      setLoadedId(id);
      setLoadingMessages(false);
    },
    [choose],
  );

  const refreshConversations = useCallback(async (): Promise<void> => {
    for (;;) {
      const asked = localChanges.current;
      try {
        const listing = await listConversations();
        if (!shown()) return;
        if (asked === localChanges.current) {
          setConversations(listing.conversations);
          return;
        }
      } catch (failure) {
        console.warn("Failed to refresh conversations", failure);
        return;
      }
    }
  }, [setConversations]);

  const cancelReply = useCallback(() => {
    reply.current?.abort();
  }, []);

  const createOpenConversation = useCallback(async (): Promise<Conversation> => {
    localChanges.current += 1;
    const { conversation } = await createConversation();
    setConversations([conversation, ...conversationList.current.filter((entry) => entry.id !== conversation.id)]);
    openAsLoaded(conversation.id);
    return conversation;
  }, [openAsLoaded, setConversations]);

  // Opening the view: the first listing; an empty one gets a conversation made at once.
  useEffect(() => {
    const views = new AbortController();
    viewLoads.current = views;
    const { signal } = views;
    (async () => {
      const asked = localChanges.current;
      try {
        const listing = await listConversations(signal);
        if (signal.aborted) return;
        if (asked !== localChanges.current) {
          // A send or a create got in first: keep what it opened and ask again.
          void refreshConversations();
        } else if (listing.conversations.length > 0) {
          setConversations(listing.conversations);
          if (selected.current === null) void select(listing.conversations[0]!.id);
        } else if (selected.current === null) {
          localChanges.current += 1;
          const { conversation } = await createConversation(signal);
          if (signal.aborted) return;
          setConversations([conversation]);
          if (selected.current === null) openAsLoaded(conversation.id);
        }
      } catch (failure) {
        if (signal.aborted) return;
        setMessages((list) => [...list, errorEntry(failure)]);
      }
      if (!signal.aborted) setLoadingConversations(false);
    })();
    return () => {
      views.abort();
    };
  }, [openAsLoaded, refreshConversations, select, setConversations]);

  const readReply = useCallback(
    async (trimmed: string, typed: string, conversationId: string): Promise<void> => {
      const [question, answer] = exchangeEntries(trimmed);
      let entry = answer;
      let heardBack = false;
      const frames = new FrameBatch(() => setMessages((list) => replaceEntry(list, entry)));
      onExchangeStart();
      setMessages((list) => [...list, question, answer]);
      setComposerText("");
      setStreaming(true);
      const controller = new AbortController();
      reply.current = controller;
      try {
        for await (const event of streamChatReply(trimmed, controller.signal, conversationId)) {
          heardBack = true;
          entry = applyReplyEvent(entry, event);
          if (event.type === "done") {
            frames.flush();
            const named = event.conversationId;
            if (named !== undefined && named !== conversationId && shown()) {
              conversationId = named;
              void select(named);
            }
          } else {
            frames.request();
          }
        }
      } catch (failure) {
        if (!controller.signal.aborted) {
          entry = { ...entry, ...errorEntry(failure), id: entry.id };
          frames.request();
          // A refused message is not lost: it goes back into an empty composer.
          if (!heardBack) setComposerText((current) => (current === "" ? typed : current));
        }
      } finally {
        frames.flush();
        setStreaming(false);
        if (reply.current === controller) reply.current = null;
        if (shown()) void refreshConversations();
      }
    },
    [onExchangeStart, refreshConversations, select],
  );

  const send = useCallback(
    async (text: string) => {
      const trimmed = text.trim();
      if (trimmed === "" || sending.current) return;
      sending.current = true;
      try {
        let conversationId = selected.current;
        if (conversationId === null) {
          try {
            conversationId = (await createOpenConversation()).id;
          } catch (failure) {
            setMessages((list) => [...list, errorEntry(failure)]);
            return;
          }
        }
        await readReply(trimmed, text, conversationId);
      } finally {
        sending.current = false;
      }
    },
    [createOpenConversation, readReply],
  );

  const stop = useCallback(() => cancelReply(), [cancelReply]);

  const pick = useCallback(
    (id: string) => {
      if (id === selected.current) return;
      cancelReply();
      void select(id);
    },
    [cancelReply, select],
  );

  const startNew = useCallback(async () => {
    if (creatingNow.current) return;
    creatingNow.current = true;
    setCreating(true);
    cancelReply();
    try {
      await createOpenConversation();
      setMessages([]);
      setComposerText("");
    } catch (failure) {
      setMessages((list) => [...list, errorEntry(failure)]);
    } finally {
      creatingNow.current = false;
      setCreating(false);
    }
  }, [cancelReply, createOpenConversation]);

  const remove = useCallback(
    async (id: string) => {
      if (id === selected.current) cancelReply();
      localChanges.current += 1;
      try {
        await deleteConversation(id);
      } catch (failure) {
        setMessages((list) => [...list, errorEntry(failure)]);
        return;
      }
      const remaining = conversationList.current.filter((entry) => entry.id !== id);
      setConversations(remaining);
      if (id !== selected.current) return;
      // The deleted conversation is never left open, even when no new one can be made.
      choose(null);
      if (remaining.length > 0) {
        void select(remaining[0]!.id);
        return;
      }
      setMessages([]);
      try {
        await createOpenConversation();
      } catch (failure) {
        setMessages((list) => [...list, errorEntry(failure)]);
      }
    },
    [cancelReply, choose, createOpenConversation, select, setConversations],
  );

  const clear = useCallback(async () => {
    const id = selected.current;
    if (id === null) return;
    cancelReply();
    try {
      await clearChatHistory(id);
      const history = await getConversationMessages(id);
      // Another conversation opened meanwhile keeps its own messages.
      if (id !== selected.current || !shown()) return;
      setMessages(history.messages.map((message) => storedEntry(message, false)));
      setComposerText("");
      void refreshConversations();
    } catch (failure) {
      if (id === selected.current) setMessages((list) => [...list, errorEntry(failure)]);
    }
  }, [cancelReply, refreshConversations]);

  const showingLoading = loadingConversations || loadingMessages || (selectedId !== null && loadedId !== selectedId);

  return {
    conversations,
    selectedId,
    messages,
    composerText,
    setComposerText,
    streaming,
    creating,
    loadingConversations,
    showingLoading,
    send,
    stop,
    pick,
    startNew,
    remove,
    clear,
  };
}
