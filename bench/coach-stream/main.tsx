// The Coach's message list in the page, fed a long reply one small piece at a time. Each piece is
// rendered on its own (flushSync), the harder case: the view itself coalesces pieces into one render
// per frame. The page's React hook (index.html) notes which message items drew.
import { useState } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { MessageItem } from "../../apps/web/coach/MessageItem";
import { applyReplyEvent, replaceEntry, type ViewMessage } from "../../apps/web/coach/viewMessages";
import "../../apps/web/shell/theme.css";
import "../../apps/web/coach/coach.css";

declare global {
  interface Window {
    messageItemRenders: string[];
    messageItemType: unknown;
    runBench: (earlier: ViewMessage[], pieces: string[]) => Promise<{ perPiece: number[]; earlierRenders: number; total: number }>;
  }
}

let setList: (list: ViewMessage[]) => void = () => undefined;

function List() {
  const [list, setState] = useState<ViewMessage[]>([]);
  setList = setState;
  const last = list.length - 1;
  return (
    <div className="coach-messages-inner">
      {list.map((message, index) => (
        <MessageItem key={message.id} message={message} streaming={index === last && message.role === "assistant"} />
      ))}
    </div>
  );
}

window.messageItemType = MessageItem;
createRoot(document.getElementById("root")!).render(<List />);

window.runBench = async (earlier, pieces) => {
  const reply: ViewMessage = { id: "streaming-reply", role: "assistant", content: "" };
  let list = [...earlier, reply];
  flushSync(() => setList(list));
  await new Promise((settle) => requestAnimationFrame(settle));
  window.messageItemRenders = [];
  let entry = reply;
  const perPiece: number[] = [];
  const started = performance.now();
  for (const text of pieces) {
    const before = performance.now();
    entry = applyReplyEvent(entry, { type: "delta", text });
    list = replaceEntry(list, entry);
    flushSync(() => setList(list));
    perPiece.push(performance.now() - before);
  }
  const total = performance.now() - started;
  const earlierRenders = window.messageItemRenders.filter((id) => id !== reply.id).length;
  const replyRenders = window.messageItemRenders.length - earlierRenders;
  if (replyRenders !== pieces.length) throw new Error(`the reply drew ${replyRenders} times for ${pieces.length} pieces`);
  return { perPiece, earlierRenders, total };
};
