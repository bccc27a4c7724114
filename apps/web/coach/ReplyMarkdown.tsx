import { memo, useState, type ComponentPropsWithoutRef, type MouseEvent } from "react";
import Markdown, { defaultUrlTransform, type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { isDesktopHost, openExternal } from "../desktop/bridge";
import { serviceClient } from "../service/client";
import { BlockSplitter, openBlock } from "./markdownBlocks";

// The coach's reply as GitHub Flavored Markdown. The text is written by a model that may quote outside
// sources, so raw HTML stays text, unsafe addresses become empty, and only the service's own images load.

const SYSTEM_SCHEMES = /^(https?|mailto|tel):/i;
const serviceOrigin = new URL(serviceClient.address("/")).origin;

/** Addresses without a scheme and http, https, irc, ircs, mailto and xmpp pass; any other becomes "". */
export const replyUrlTransform = (address: string): string => defaultUrlTransform(address);

/** An image address the reply may load by itself: one on the service's own origin. */
export function loadsByItself(address: string): boolean {
  if (address === "") return false;
  try {
    return new URL(address, `${serviceOrigin}/`).origin === serviceOrigin;
  } catch {
    return false;
  }
}

// Inside the host the system's own handler opens outside links.
function openOutside(event: MouseEvent<HTMLAnchorElement>, address: string) {
  if (isDesktopHost() && SYSTEM_SCHEMES.test(address)) {
    event.preventDefault();
    void openExternal(address, "_blank").catch((failure: unknown) => console.warn("Failed to open link", failure));
  }
}

function ReplyLink({ href = "", children, node: _node, ...rest }: ComponentPropsWithoutRef<"a"> & { node?: unknown }) {
  if (href === "") {
    // An address that was not safe is emptied: the text stays, leading nowhere.
    return <a {...rest}>{children}</a>;
  }
  if (href.startsWith("#")) {
    // Footnote links stay in the page.
    return (
      <a {...rest} href={href}>
        {children}
      </a>
    );
  }
  return (
    <a {...rest} href={href} target="_blank" rel="noopener noreferrer" onClick={(event) => openOutside(event, href)}>
      {children}
    </a>
  );
}

function ReplyImage({ src, alt }: ComponentPropsWithoutRef<"img"> & { node?: unknown }) {
  const address = typeof src === "string" ? src : "";
  if (loadsByItself(address)) {
    return <img src={new URL(address, `${serviceOrigin}/`).toString()} alt={alt ?? ""} />;
  }
  // A remote image would load on its own, a beacon: the reader follows it as a link if they want it.
  return <ReplyLink href={address}>{alt || address || "image"}</ReplyLink>;
}

const components: Components = {
  a: ReplyLink,
  img: ReplyImage,
  table: ({ node: _node, ...props }) => (
    <div className="reply-table" tabIndex={0}>
      <table {...props} />
    </div>
  ),
  pre: ({ node: _node, ...props }) => <pre tabIndex={0} {...props} />,
  input: ({ node: _node, ...props }) => <input {...props} aria-label={props.checked ? "Done" : "Not done"} />,
};

const plugins = [remarkGfm];

type HastNode = { type: string; properties?: Record<string, unknown>; children?: HastNode[] };
const FOOTNOTE_LABEL = "footnote-label";

// The footnotes' heading id is fixed by the Markdown library; give it the message's prefix too, so two
// replies with footnotes never share an id.
function prefixFootnoteLabel(prefix: string) {
  const visit = (node: HastNode) => {
    const properties = node.properties;
    if (properties?.id === FOOTNOTE_LABEL) properties.id = prefix + FOOTNOTE_LABEL;
    const described = properties?.ariaDescribedBy;
    if (Array.isArray(described)) {
      properties!.ariaDescribedBy = described.map((id) => (id === FOOTNOTE_LABEL ? prefix + FOOTNOTE_LABEL : id));
    }
    node.children?.forEach(visit);
  };
  return () => visit;
}

const MarkdownBlock = memo(function MarkdownBlock({ text, idPrefix }: { text: string; idPrefix: string }) {
  return (
    <Markdown
      remarkPlugins={plugins}
      rehypePlugins={[prefixFootnoteLabel(idPrefix)]}
      urlTransform={replyUrlTransform}
      components={components}
      remarkRehypeOptions={{ clobberPrefix: idPrefix }}
    >
      {text}
    </Markdown>
  );
});

// Finished blocks are drawn in fixed groups, so a long reply's render compares a few groups instead of
// every block it has.
const GROUP_SIZE = 32;

type BlockGroupProps = { blocks: string[]; from: number; to: number; generation: number; idPrefix: string };

const BlockGroup = memo(
  function BlockGroup({ blocks, from, to, idPrefix }: BlockGroupProps) {
    return blocks.slice(from, to).map((block, index) => <MarkdownBlock key={from + index} text={block} idPrefix={idPrefix} />);
  },
  // Blocks of the same generation never change once finished.
  (before, after) =>
    before.from === after.from &&
    before.to === after.to &&
    before.generation === after.generation &&
    before.idPrefix === after.idPrefix,
);

/** `messageId` keeps footnote ids of different messages apart. */
export function ReplyMarkdown({ text, messageId }: { text: string; messageId: string }) {
  const [splitter] = useState(() => new BlockSplitter());
  const split = splitter.split(text);
  const idPrefix = `reply-${messageId}-`;
  const groups = [];
  for (let from = 0; from < split.finished.length; from += GROUP_SIZE) {
    const to = Math.min(from + GROUP_SIZE, split.finished.length);
    groups.push(
      <BlockGroup key={from} blocks={split.finished} from={from} to={to} generation={split.generation} idPrefix={idPrefix} />,
    );
  }
  const open = openBlock(split);
  return (
    <div className="reply-markdown">
      {groups}
      {open.trim() === "" ? null : <MarkdownBlock key="open" text={open} idPrefix={idPrefix} />}
    </div>
  );
}
