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
  /** Changes whenever the text did not grow from the last one, so blocks from before may differ. */
  generation: number;
}

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_ITEM = /^ {0,3}(?:[-*+]|\d{1,9}[.)])(?:[ \t]|$)/;
const DEFINITION = /^ {0,3}\[[^\]]+\]:/;

export function splitBlocks(text: string, previous?: BlockSplit): BlockSplit {
  const extends_ = previous !== undefined && text.startsWith(previous.text);
  if (extends_ && previous.wholeDocument) {
    return { ...previous, text };
  }
  const generation = extends_ ? previous.generation : (previous?.generation ?? 0) + 1;
  // Copied only when a block is finished, so a piece of text that finishes none costs no copy.
  let finished = extends_ ? previous.finished : [];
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
      return { text, finished: [], openStart: 0, wholeDocument: true, generation };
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
        if (extends_ && finished === previous.finished) finished = finished.slice();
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
  if (fence === null && DEFINITION.test(text.slice(lineStart))) {
    return { text, finished: [], openStart: 0, wholeDocument: true, generation };
  }
  return { text, finished, openStart: blockStart, wholeDocument: false, generation };
}

/** The block that is still growing, "" when there is none yet. */
export function openBlock(split: BlockSplit): string {
  return split.wholeDocument ? split.text : split.text.slice(split.openStart);
}

/** Remembers the last split so that a text that grew is only scanned from its growing block on. */
export class BlockSplitter {
  #last: BlockSplit | undefined;

  split(text: string): BlockSplit {
    this.#last = splitBlocks(text, this.#last);
    return this.#last;
  }
}
