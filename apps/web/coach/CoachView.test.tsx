import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  clearChatHistory,
  createConversation,
  deleteConversation,
  getConversationMessages,
  listConversations,
  streamChatReply,
  type ChatStreamEvent,
  type Conversation,
  type ConversationMessages,
} from "../service/chat";
import { ApiError } from "../service/client";
import { listGoals } from "../service/goals";
import { makeUser } from "../shell/fixtures";
import { PageContext } from "../shell/pageContext";
import CoachView from "./CoachView";
import { conversation, goal, storedMessage, toolDisplay } from "./testing/coachFixtures";
import { deferred, ScriptedReply, type Deferred } from "./testing/scriptedService";

vi.mock("../service/chat", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/chat")>()),
  listConversations: vi.fn(),
  createConversation: vi.fn(),
  getConversationMessages: vi.fn(),
  deleteConversation: vi.fn(),
  clearChatHistory: vi.fn(),
  streamChatReply: vi.fn(),
}));
vi.mock("../service/goals", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../service/goals")>()),
  listGoals: vi.fn(),
}));

const A = conversation({ title: "Sleep talk", lastMessagePreview: "You slept well" });
const B = conversation({ title: "Running plans", lastMessagePreview: null });

let replies: ScriptedReply[];
let histories: Map<string, Deferred<ConversationMessages>[]>;

/** Every history load of `id` waits until the test answers it. */
function nextHistory(id: string): Deferred<ConversationMessages> {
  const pending = histories.get(id) ?? [];
  histories.set(id, pending);
  const load = deferred<ConversationMessages>();
  pending.push(load);
  return load;
}

function historyOf(id: string, contents: string[] = []): ConversationMessages {
  return { messages: contents.map((content, index) => storedMessage({ conversationId: id, content, role: index % 2 ? "assistant" : "user" })) };
}

beforeEach(() => {
  replies = [];
  histories = new Map();
  vi.mocked(listGoals).mockResolvedValue({ goals: [] });
  vi.mocked(listConversations).mockResolvedValue({ conversations: [A, B] });
  vi.mocked(getConversationMessages).mockImplementation(async (id) => {
    const waiting = histories.get(id)?.shift();
    return waiting ? waiting.promise : historyOf(id, [`stored in ${id === A.id ? "A" : "B"}`]);
  });
  vi.mocked(streamChatReply).mockImplementation((_message, signal) => {
    const reply = new ScriptedReply();
    replies.push(reply);
    return reply.read(signal);
  });
  vi.mocked(createConversation).mockImplementation(async () => ({ conversation: conversation({ title: "New conversation" }) }));
  vi.mocked(deleteConversation).mockResolvedValue(undefined);
  vi.mocked(clearChatHistory).mockResolvedValue(undefined);
});

afterEach(() => {
  vi.resetAllMocks();
});

function renderCoach(user = makeUser()) {
  const view = render(
    <PageContext.Provider value={{ authUser: user }}>
      <CoachView />
    </PageContext.Provider>,
  );
  return { ...view, typist: userEvent.setup() };
}

const composer = () => screen.getByRole("textbox", { name: "Message" });
const entries = () =>
  screen.queryAllByTestId("coach-message").map((item) => `${item.className.match(/coach-message-(\w+)/)![1]}: ${item.querySelector(".coach-bubble")?.textContent ?? ""}`);
const listEntry = (title: string) => screen.getByRole("button", { name: new RegExp(`^${title}`) });

async function openedOn(text: string) {
  await screen.findByText(text);
}

async function sendText(text: string) {
  fireEvent.change(composer(), { target: { value: text } });
  fireEvent.keyDown(composer(), { key: "Enter" });
  await waitFor(() => expect(replies.length).toBeGreaterThan(0));
  return replies.at(-1)!;
}

const ev = {
  delta: (text: string): ChatStreamEvent => ({ type: "delta", text }),
  tool: (phase: "start" | "done" | "error", label: string): ChatStreamEvent => ({ type: "tool", toolName: "garmin_sleep", phase, label, emoji: "🌙" }),
  card: (): ChatStreamEvent => ({ type: "tool_result", toolName: "garmin_sleep", display: toolDisplay() }),
  error: (message: string): ChatStreamEvent => ({ type: "error", message }),
  done: (conversationId?: string): ChatStreamEvent => ({ type: "done", conversationId }),
};

describe("a reply as it streams", () => {
  it.each([
    {
      name: "text pieces join into one coach message",
      events: [ev.delta("Hello "), ev.delta("**Mara**")],
      ending: "end",
      entry: "assistant: Hello Mara",
    },
    {
      name: "an error event replaces the text and later pieces still land on it",
      events: [ev.delta("Half a thought"), ev.error("The coach could not finish."), ev.delta(" Sorry.")],
      ending: "end",
      entry: "error: The coach could not finish. Sorry.",
    },
    {
      name: "a failure while reading turns the entry into its error text",
      events: [ev.delta("Partial")],
      ending: new Error("network lost"),
      entry: "error: network lost",
    },
    {
      name: "a refused message shows the service's answer",
      events: [],
      ending: new ApiError("POST", "/api/chat", 400, '{"error":"Message must be 1 to 4000 characters."}'),
      entry: 'error: POST /api/chat 400 — {"error":"Message must be 1 to 4000 characters."}',
    },
  ])("$name", async ({ events, ending, entry }) => {
    renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("How did I sleep?");
    reply.push(...events);
    if (ending === "end") reply.end();
    else reply.fail(ending);
    await waitFor(() => expect(screen.getByRole("button", { name: "Send message" })).toBeInTheDocument());
    expect(entries().slice(-2)).toEqual(["user: How did I sleep?", entry]);
  });

  it("shows the thinking line, then the chip, and holds the card back until text arrives", async () => {
    renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("How did I sleep?");
    expect(await screen.findByRole("status")).toHaveTextContent("thinking…");
    reply.push(ev.tool("start", "Reading last night"), ev.card());
    const chip = await screen.findByTitle("garmin_sleep");
    expect(chip).toHaveTextContent("Reading last night");
    expect(screen.queryByRole("region", { name: /Garmin data for/ })).toBeNull();
    reply.push(ev.tool("done", "Sleep read"), ev.delta("You slept 7 hours."));
    expect(await screen.findByRole("region", { name: "Garmin data for Last night's sleep" })).toBeInTheDocument();
    expect(chip).toHaveTextContent("Sleep read");
    expect(screen.queryByText("thinking…")).toBeNull();
    reply.end();
    await screen.findByRole("button", { name: "Send message" });
  });

  it("a card with no text shows once the reply ends", async () => {
    renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("card only");
    reply.push(ev.card());
    await act(async () => undefined);
    expect(screen.queryByRole("region", { name: /Garmin data/ })).toBeNull();
    reply.end();
    expect(await screen.findByRole("region", { name: /Garmin data/ })).toBeInTheDocument();
  });

  it("Stop keeps the partial text as a normal coach message", async () => {
    const { typist } = renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("Tell me a story");
    reply.push(ev.delta("Once upon"));
    await screen.findByText("Once upon");
    await typist.click(screen.getByRole("button", { name: "Stop generating" }));
    await screen.findByRole("button", { name: "Send message" });
    expect(reply.signal?.aborted).toBe(true);
    expect(entries().slice(-1)).toEqual(["assistant: Once upon"]);
  });

  it("puts a refused message back into the empty composer", async () => {
    renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("  too long a message  ");
    expect(composer()).toHaveValue("");
    reply.fail(new ApiError("POST", "/api/chat", 400, "too long"));
    await waitFor(() => expect(composer()).toHaveValue("  too long a message  "));
  });

  it("a done naming another conversation opens it with its stored history", async () => {
    renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("move this");
    reply.push(ev.delta("Moved."), ev.done(B.id));
    await openedOn("stored in B");
    reply.end();
    await screen.findByRole("button", { name: "Send message" });
    expect(listEntry("Running plans")).toHaveAttribute("aria-current", "true");
  });

  it("a reply still streaming when the view is left changes nothing and loads nothing", async () => {
    const { unmount } = renderCoach();
    await openedOn("stored in A");
    const reply = await sendText("hello");
    const loadsBefore = vi.mocked(getConversationMessages).mock.calls.length;
    const listingsBefore = vi.mocked(listConversations).mock.calls.length;
    unmount();
    reply.push(ev.delta("late"), ev.done(B.id));
    reply.end();
    await act(async () => new Promise((settle) => setTimeout(settle, 20)));
    expect(reply.signal?.aborted).toBe(false);
    expect(vi.mocked(getConversationMessages).mock.calls.length).toBe(loadsBefore);
    expect(vi.mocked(listConversations).mock.calls.length).toBe(listingsBefore);
  });
});

describe("the composer's keys", () => {
  it.each([
    { name: "Enter sends", text: "hi", key: {}, sends: true },
    { name: "Shift+Enter does not send", text: "hi", key: { shiftKey: true }, sends: false },
    { name: "Enter inside a composition does not send", text: "にほ", key: { isComposing: true }, sends: false },
    { name: "the IME's confirming Enter (key code 229) does not send", text: "日本", key: { keyCode: 229 }, sends: false },
    { name: "Enter on blank text does nothing", text: "   ", key: {}, sends: false },
  ])("$name", async ({ text, key, sends }) => {
    renderCoach();
    await openedOn("stored in A");
    fireEvent.change(composer(), { target: { value: text } });
    const event = fireEvent.keyDown(composer(), { key: "Enter", ...key });
    await act(async () => undefined);
    expect(vi.mocked(streamChatReply).mock.calls.length).toBe(sends ? 1 : 0);
    // Shift+Enter and compositions keep their default; a plain Enter never inserts a line break.
    expect(event).toBe(Boolean(key.shiftKey || key.isComposing || key.keyCode === 229));
  });

  it("Shift+Enter makes a line break, and Enter during a reply neither sends nor breaks the line", async () => {
    const { typist } = renderCoach();
    await openedOn("stored in A");
    await typist.type(composer(), "one{Shift>}{Enter}{/Shift}two");
    expect(composer()).toHaveValue("one\ntwo");
    await typist.type(composer(), "{Enter}");
    await waitFor(() => expect(replies.length).toBe(1));
    await typist.type(composer(), "next{Enter}");
    expect(composer()).toHaveValue("next");
    expect(replies.length).toBe(1);
    expect(screen.getByRole("button", { name: "Stop generating" })).toBeEnabled();
  });

  it("two Enters in one tick send once", async () => {
    vi.mocked(listConversations).mockResolvedValue({ conversations: [] });
    renderCoach();
    await waitFor(() => expect(createConversation).toHaveBeenCalledTimes(1));
    vi.mocked(createConversation).mockClear();
    fireEvent.change(composer(), { target: { value: "twice?" } });
    fireEvent.keyDown(composer(), { key: "Enter" });
    fireEvent.keyDown(composer(), { key: "Enter" });
    await waitFor(() => expect(replies.length).toBe(1));
    await act(async () => undefined);
    expect(streamChatReply).toHaveBeenCalledTimes(1);
    expect(createConversation).not.toHaveBeenCalled();
  });

  it("two quick suggestion clicks with no conversation open create one conversation and send once", async () => {
    vi.mocked(listConversations).mockRejectedValue(new Error("offline"));
    renderCoach();
    await screen.findByText("offline");
    // The failed listing leaves an error entry, so the welcome is not shown: use the composer's Enter twice.
    fireEvent.change(composer(), { target: { value: "start" } });
    fireEvent.keyDown(composer(), { key: "Enter" });
    fireEvent.keyDown(composer(), { key: "Enter" });
    await waitFor(() => expect(replies.length).toBe(1));
    expect(createConversation).toHaveBeenCalledTimes(1);
    // The reply streams into the list without replacing the entries already shown.
    replies[0]!.push(ev.delta("Hi."));
    replies[0]!.end();
    await screen.findByText("Hi.");
    expect(entries()).toEqual(["error: offline", "user: start", "assistant: Hi."]);
  });
});

describe("races between loads and the user", () => {
  it("switching A→B shows B even when A's history answers last", async () => {
    const slowA = nextHistory(A.id);
    const { typist } = renderCoach();
    await screen.findByLabelText("Loading conversation");
    await typist.click(listEntry("Running plans"));
    await openedOn("stored in B");
    slowA.resolve(historyOf(A.id, ["late A"]));
    await act(async () => undefined);
    expect(screen.queryByText("late A")).toBeNull();
    expect(entries()).toEqual(["user: stored in B"]);
  });

  it("clearing A then picking B keeps B's messages when A's reload answers", async () => {
    const { typist } = renderCoach();
    await openedOn("stored in A");
    const reloadA = nextHistory(A.id);
    await typist.click(screen.getByRole("button", { name: "Clear" }));
    await waitFor(() => expect(getConversationMessages).toHaveBeenCalledTimes(2));
    await typist.click(listEntry("Running plans"));
    await openedOn("stored in B");
    reloadA.resolve(historyOf(A.id, ["A after clear"]));
    await act(async () => undefined);
    expect(entries()).toEqual(["user: stored in B"]);
  });

  it("a message sent during the first listing survives the listing's arrival", async () => {
    const listing = deferred<{ conversations: Conversation[] }>();
    vi.mocked(listConversations).mockReturnValueOnce(listing.promise);
    const created = conversation({ title: "Fresh" });
    vi.mocked(createConversation).mockResolvedValueOnce({ conversation: created });
    vi.mocked(listConversations).mockResolvedValue({ conversations: [created, A, B] });
    renderCoach();
    const reply = await sendText("early bird");
    reply.push(ev.delta("Morning!"));
    listing.resolve({ conversations: [A, B] });
    await screen.findByText("Morning!");
    expect(entries()).toEqual(["user: early bird", "assistant: Morning!"]);
    expect(createConversation).toHaveBeenCalledTimes(1);
    // The stale listing is asked again, so the list shows the new conversation with the others.
    await waitFor(() => expect(screen.getByRole("button", { name: /^Fresh/ })).toHaveAttribute("aria-current", "true"));
    expect(listEntry("Sleep talk")).toBeInTheDocument();
  });

  // A reply in A has ended and asked for the list again; that listing answers only when the test says.
  async function refreshHeldAfterReply() {
    const { typist } = renderCoach();
    await openedOn("stored in A");
    const staleRefresh = deferred<{ conversations: Conversation[] }>();
    vi.mocked(listConversations).mockReturnValueOnce(staleRefresh.promise);
    const reply = await sendText("hi");
    reply.end();
    await waitFor(() => expect(listConversations).toHaveBeenCalledTimes(2));
    return { typist, staleRefresh };
  }

  it("a refresh asked before a create does not hide the new conversation", async () => {
    const { typist, staleRefresh } = await refreshHeldAfterReply();
    const created = conversation({ title: "Brand new" });
    vi.mocked(createConversation).mockResolvedValueOnce({ conversation: created });
    vi.mocked(listConversations).mockResolvedValue({ conversations: [created, A, B] });
    await typist.click(screen.getByRole("button", { name: "New conversation" }));
    await screen.findByRole("button", { name: /^Brand new/ });
    staleRefresh.resolve({ conversations: [A, B] });
    await waitFor(() => expect(listConversations).toHaveBeenCalledTimes(3));
    expect(screen.getByRole("button", { name: /^Brand new/ })).toHaveAttribute("aria-current", "true");
  });

  it("a refresh asked before a delete does not bring the deleted conversation back", async () => {
    const { typist, staleRefresh } = await refreshHeldAfterReply();
    vi.mocked(listConversations).mockResolvedValue({ conversations: [A] });
    const entryB = listEntry("Running plans").closest("li")!;
    await typist.click(within(entryB as HTMLElement).getByRole("button", { name: "Delete conversation" }));
    await waitFor(() => expect(screen.queryByRole("button", { name: /^Running plans/ })).toBeNull());
    staleRefresh.resolve({ conversations: [A, B] });
    await waitFor(() => expect(listConversations).toHaveBeenCalledTimes(3));
    expect(screen.queryByRole("button", { name: /^Running plans/ })).toBeNull();
  });

  it("deleting down to the last conversation opens a new one, and a failed create leaves none open", async () => {
    vi.mocked(listConversations).mockResolvedValue({ conversations: [A] });
    const { typist } = renderCoach();
    await openedOn("stored in A");
    vi.mocked(createConversation).mockRejectedValueOnce(new ApiError("POST", "/api/chat/conversations", 503, "busy"));
    await typist.click(screen.getByRole("button", { name: "Delete conversation" }));
    await screen.findByText("POST /api/chat/conversations 503 — busy");
    expect(screen.queryByRole("button", { name: /^Sleep talk/ })).toBeNull();
    // The next send makes a conversation instead of writing to the deleted one.
    const fresh = conversation({ title: "Again" });
    vi.mocked(createConversation).mockResolvedValueOnce({ conversation: fresh });
    const reply = await sendText("still there?");
    expect(vi.mocked(streamChatReply).mock.calls[0]![2]).toBe(fresh.id);
    reply.end();
  });

  it("a failed delete changes nothing but shows its error", async () => {
    vi.mocked(deleteConversation).mockRejectedValueOnce(new ApiError("DELETE", `/api/chat/conversations/${B.id}`, 500, "oops"));
    const { typist } = renderCoach();
    await openedOn("stored in A");
    const entryB = listEntry("Running plans").closest("li")!;
    await typist.click(within(entryB as HTMLElement).getByRole("button", { name: "Delete conversation" }));
    await screen.findByText(/500 — oops/);
    expect(listEntry("Running plans")).toBeInTheDocument();
  });
});

describe("what the view shows", () => {
  it("an empty listing gets a conversation made and opened, showing the welcome", async () => {
    vi.mocked(listConversations).mockResolvedValue({ conversations: [] });
    renderCoach();
    expect(await screen.findByRole("heading", { name: /, Mara\.$/ })).toBeInTheDocument();
    expect(screen.queryByLabelText("Loading conversation")).toBeNull();
    expect(createConversation).toHaveBeenCalledTimes(1);
    expect(getConversationMessages).not.toHaveBeenCalled();
  });

  it("a featured goal shows the first-plan card in the empty conversation", async () => {
    vi.mocked(listConversations).mockResolvedValue({ conversations: [] });
    vi.mocked(listGoals).mockResolvedValue({ goals: [goal({ status: "active", title: "Active one" }), goal({ title: "Proposed one" })] });
    renderCoach();
    expect(await screen.findByRole("heading", { name: "Proposed one" })).toBeInTheDocument();
    expect(screen.getByText("Welcome in, Mara.")).toBeInTheDocument();
  });

  it("a failed history load shows its error, not an endless skeleton", async () => {
    vi.mocked(getConversationMessages).mockRejectedValueOnce(new Error("history unavailable"));
    renderCoach();
    await screen.findByText("history unavailable");
    expect(screen.queryByLabelText("Loading conversation")).toBeNull();
  });

  it("a stored message shows its first card; clearing shows the history again without cards", async () => {
    const withCard = storedMessage({
      conversationId: A.id,
      content: "Your night",
      toolDisplays: [
        { toolName: "garmin_sleep", display: toolDisplay({ title: "First card" }) },
        { toolName: "garmin_sleep", display: toolDisplay({ title: "Second card" }) },
      ],
    });
    vi.mocked(getConversationMessages).mockResolvedValue({ messages: [withCard] });
    const { typist } = renderCoach();
    expect(await screen.findByRole("region", { name: "Garmin data for First card" })).toBeInTheDocument();
    expect(screen.queryByRole("region", { name: "Garmin data for Second card" })).toBeNull();
    await typist.click(screen.getByRole("button", { name: "Clear" }));
    await waitFor(() => expect(screen.queryByRole("region", { name: /Garmin data/ })).toBeNull());
    expect(clearChatHistory).toHaveBeenCalledWith(A.id);
    expect(screen.getByText("Your night")).toBeInTheDocument();
  });

  it("search filters by title and preview and says when nothing matches", async () => {
    const { typist } = renderCoach();
    await openedOn("stored in A");
    const search = screen.getByRole("searchbox", { name: "Search conversations" });
    await typist.type(search, "slept");
    expect(screen.queryByRole("button", { name: /^Running plans/ })).toBeNull();
    expect(listEntry("Sleep talk")).toBeInTheDocument();
    await typist.clear(search);
    await typist.type(search, "zzz");
    expect(screen.getByText("No matches.")).toBeInTheDocument();
  });

  it("a user without a name meets the name prompt instead of the conversations", async () => {
    renderCoach(makeUser({ username: null }));
    expect(screen.getByRole("textbox", { name: "What Kova should call you" })).toHaveFocus();
    expect(listConversations).not.toHaveBeenCalled();
  });
});
