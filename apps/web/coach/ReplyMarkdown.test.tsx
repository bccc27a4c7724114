import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { isDesktopHost, openExternal } from "../desktop/bridge";
import { openBlock, splitBlocks, type BlockSplit } from "./markdownBlocks";
import { ReplyMarkdown } from "./ReplyMarkdown";

vi.mock("../desktop/bridge", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../desktop/bridge")>()),
  isDesktopHost: vi.fn(() => false),
  openExternal: vi.fn(async () => undefined),
}));

afterEach(() => {
  vi.mocked(isDesktopHost).mockReturnValue(false);
  vi.mocked(openExternal).mockClear();
});

const SERVICE = "http://127.0.0.1:8000";

function draw(text: string, id = "m1") {
  return render(<ReplyMarkdown text={text} messageId={id} />).container;
}

describe("reply Markdown safety", () => {
  it.each([
    ["a script link", "[x](javascript:alert(1))", ""],
    ["a script link in capitals", "[x](JAVASCRIPT:alert(1))", ""],
    ["a data link", "[x](data:text/html;base64,AAAA)", ""],
    ["a file link", "[x](file:///etc/passwd)", ""],
    ["an https link", "[x](https://example.com/a?b=1)", "https://example.com/a?b=1"],
    ["a mail link", "[x](MAILTO:coach@example.com)", "MAILTO:coach@example.com"],
    ["a relative link", "[x](/api/help)", "/api/help"],
    ["a colon after the path starts", "[x](notes/a:b)", "notes/a:b"],
  ])("%s gets the address %j", (_name, text, address) => {
    const link = draw(text).querySelector("a")!;
    if (address === "") {
      expect(link).not.toHaveAttribute("href");
      expect(link).not.toHaveAttribute("target");
    } else {
      expect(link.getAttribute("href")).toBe(address);
      expect(link).toHaveAttribute("target", "_blank");
      expect(link).toHaveAttribute("rel", "noopener noreferrer");
    }
  });

  it("shows raw HTML as its characters", () => {
    const container = draw('Hi <b>bold</b> <img src="https://x.example/p.png"> <script>alert(1)</script>');
    expect(container.querySelector("b, img, script")).toBeNull();
    expect(container.textContent).toContain("<b>bold</b>");
    expect(container.textContent).toContain("<script>alert(1)</script>");
  });

  it.each([
    ["a remote image", "![pixel](https://tracker.example/p.png)", null, "pixel"],
    ["a data image", "![inline](data:image/png;base64,AAAA)", null, null],
    ["an image on the service", `![chart](${SERVICE}/api/charts/1.png)`, `${SERVICE}/api/charts/1.png`, null],
    ["a service-relative image", "![chart](/api/charts/2.png)", `${SERVICE}/api/charts/2.png`, null],
  ])("%s loads only from the service's origin", (_name, text, loaded, linkText) => {
    const container = draw(text);
    const image = container.querySelector("img");
    expect(image?.getAttribute("src") ?? null).toBe(loaded);
    if (linkText !== null) expect(screen.getByRole("link", { name: linkText })).toBeInTheDocument();
    if (loaded === null) expect(container).toHaveTextContent(/pixel|inline/);
  });

  it("keeps footnote ids apart between messages and their links in the page", () => {
    const text = "Claim.[^1]\n\n[^1]: Source.";
    const first = draw(text, "one");
    const second = draw(text, "two");
    const ids = (container: HTMLElement) => [...container.querySelectorAll("[id]")].map((element) => element.id);
    expect(ids(first).every((id) => id.startsWith("reply-one-"))).toBe(true);
    expect(first.querySelector("[aria-describedby]")!.getAttribute("aria-describedby")).toBe("reply-one-footnote-label");
    expect(ids(second).some((id) => ids(first).includes(id))).toBe(false);
    const reference = first.querySelector("a[data-footnote-ref]")!;
    expect(reference.getAttribute("href")).toBe("#reply-one-fn-1");
    expect(reference).not.toHaveAttribute("target");
  });

  it("draws tables, task lists, strikethrough, autolinks and both kinds of code block", () => {
    const container = draw(
      "| a | b |\n|---|---|\n| ~~c~~ | d |\n\n- [x] done\n- [ ] open\n\nsee https://example.com\n\n```\nplain\n```\n\n```ts\nconst x = 1;\n```",
    );
    expect(container.querySelector(".reply-table table del")).toHaveTextContent("c");
    expect(screen.getByRole("checkbox", { name: "Done" })).toBeChecked();
    expect(screen.getByRole("checkbox", { name: "Not done" })).not.toBeChecked();
    expect(screen.getByRole("link", { name: "https://example.com" })).toHaveAttribute("href", "https://example.com");
    const codes = [...container.querySelectorAll("pre code")];
    expect(codes.map((code) => code.className)).toEqual(["", "language-ts"]);
  });
});

describe("links in the desktop host", () => {
  it.each([
    ["https://example.com/x", true],
    ["mailto:coach@example.com", true],
    ["irc://irc.example.com/kova", false],
  ])("%s goes to the system's opener: %s", (address, opened) => {
    vi.mocked(isDesktopHost).mockReturnValue(true);
    draw(`[go](${address})`);
    const clicked = fireEvent.click(screen.getByRole("link", { name: "go" }));
    expect(vi.mocked(openExternal).mock.calls).toEqual(opened ? [[address, "_blank"]] : []);
    expect(clicked).toBe(!opened);
  });

  it("an emptied address is no link at all", () => {
    vi.mocked(isDesktopHost).mockReturnValue(true);
    draw("[bad](javascript:alert(1))");
    expect(screen.queryByRole("link")).toBeNull();
    fireEvent.click(screen.getByText("bad"));
    expect(openExternal).not.toHaveBeenCalled();
  });
});

// The blocks a split draws: the finished ones and the growing one, left out while still empty.
function blocksOf(split: BlockSplit): string[] {
  const open = openBlock(split);
  return open.trim() === "" ? split.finished : [...split.finished, open];
}

describe("splitBlocks", () => {
  const blocks = (text: string) => blocksOf(splitBlocks(text));

  it.each([
    ["paragraphs", "one\n\ntwo\n\nthree\n", ["one", "two", "three\n"]],
    ["a fence keeps its blank lines", "```\na\n\nb\n```\n\nafter\n", ["```\na\n\nb\n```", "after\n"]],
    ["an unclosed fence stays open", "intro\n\n```\na\n\nb", ["intro", "```\na\n\nb"]],
    ["a loose list stays one list", "- a\n\n- b\n\n  more\n\nend\n", ["- a\n\n- b\n\n  more", "end\n"]],
    ["a half-written last line waits", "one\n\ntw", ["one\n\ntw"]],
    ["definitions keep the whole reply together", "a[^1]\n\nb\n\n[^1]: note\n", ["a[^1]\n\nb\n\n[^1]: note\n"]],
    ["even a definition on the last, unfinished line", "a[^1]\n\n[^1]: no", ["a[^1]\n\n[^1]: no"]],
  ])("%s", (_name, text, expected) => {
    expect(blocks(text)).toEqual(expected);
  });

  it("a growing text keeps its finished blocks and scans only from the open one", () => {
    const text = "# Title\n\nFirst paragraph.\n\n- item\n";
    let split = splitBlocks("");
    const seen: string[][] = [];
    for (let end = 1; end <= text.length; end += 1) {
      split = splitBlocks(text.slice(0, end), split);
      seen.push(blocksOf(split));
    }
    expect(seen.at(-1)).toEqual(blocks(text));
    // Once finished, a block never changes again.
    const firstFinished = seen.findIndex((list) => list.length === 2);
    for (const list of seen.slice(firstFinished)) expect(list[0]).toBe("# Title");
  });
});
