// Cuts a growing reply into top-level Markdown blocks so that finished blocks need not be parsed again.
// Blocks end at a blank line outside a fenced code block, once the next line is complete and starts
// something new: an indented line continues the block, and a list item continues a list. A reply with
// footnote or reference definitions, which reach across blocks, stays one block.

export interface BlockSplit {
  text: string;
  /** Finished blocks; they never change while the text only grows. */
  finished: string[];
  /** Where the block that is still growing starts. */
  openStart: number;
  wholeDocument: boolean;
}

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_ITEM = /^ {0,3}(?:[-*+]|\d{1,9}[.)])(?:[ \t]|$)/;
const DEFINITION = /^ {0,3}\[[^\]]+\]:/;

export function splitBlocks(text: string, previous?: BlockSplit): BlockSplit {
  const extends_ = previous !== undefined && text.startsWith(previous.text);
  if (extends_ && previous.wholeDocument) {
    return { ...previous, text };
  }
  const finished = extends_ ? previous.finished.slice() : [];
  let blockStart = extends_ ? previous.openStart : 0;
  let fence: string | null = null;
  let blankSeen = false;
  let blockIsList = false;
  let firstLine = true;
  let lineStart = blockStart;

  while (lineStart < text.length) {
    const lineEnd = text.indexOf("\n", lineStart);
    if (lineEnd === -1) break; // the last line is still being written
    const line = text.slice(lineStart, lineEnd);
    if (DEFINITION.test(line) && fence === null) {
      return { text, finished: [], openStart: 0, wholeDocument: true };
    }
    const blank = line.trim() === "";
    if (fence !== null) {
      const closing = FENCE.exec(line);
      if (closing && closing[1]![0] === fence[0] && closing[1]!.length >= fence.length && line.trim() === closing[1]) {
        fence = null;
      }
    } else if (blank) {
      blankSeen = !firstLine;
    } else {
      const startsNew = blankSeen && !/^[ \t]/.test(line) && !(blockIsList && LIST_ITEM.test(line));
      if (startsNew) {
        finished.push(text.slice(blockStart, lineStart).trimEnd());
        blockStart = lineStart;
        firstLine = true;
      }
      if (firstLine) blockIsList = LIST_ITEM.test(line);
      firstLine = false;
      blankSeen = false;
      const opening = FENCE.exec(line);
      if (opening) fence = opening[1]!;
    }
    lineStart = lineEnd + 1;
  }
  return { text, finished, openStart: blockStart, wholeDocument: false };
}

/** The blocks to render: the finished ones and the growing one (left out while it is still empty). */
export function blocksOf(split: BlockSplit): string[] {
  if (split.wholeDocument) return [split.text];
  const open = split.text.slice(split.openStart);
  return open.trim() === "" ? split.finished : [...split.finished, open];
}

/** Remembers the last split so that a text that grew is only scanned from its growing block on. */
export class BlockSplitter {
  #last: BlockSplit | undefined;

  blocks(text: string): string[] {
    this.#last = splitBlocks(text, this.#last);
    return blocksOf(this.#last);
  }
}
