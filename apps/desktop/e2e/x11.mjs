// Small helpers over the X tools (xdotool, wmctrl, xwininfo, ImageMagick) for the desktop tests.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

export async function tool(command, args) {
  const { stdout } = await run(command, args, { timeout: 10_000, encoding: "utf8" });
  return stdout;
}

// Polls `probe` until it returns something other than undefined/false, or fails after `ms`.
export async function waitFor(what, probe, ms = 15_000) {
  const deadline = Date.now() + ms;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ""}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The top-level windows the window manager lists, with their title and owning process.
export async function listWindows() {
  const out = await tool("wmctrl", ["-lp"]);
  return out
    .split("\n")
    .filter(Boolean)
    .map((line) => {
      const [id, , pid, , ...title] = line.split(/\s+/);
      return { id: Number.parseInt(id, 16), pid: Number(pid), title: title.join(" ") };
    });
}

export async function windowInfo(id) {
  const out = await tool("xwininfo", ["-id", String(id)]);
  const field = (name) => out.match(new RegExp(`${name}:\\s+(.+)`))?.[1].trim();
  return {
    width: Number(field("Width")),
    height: Number(field("Height")),
    mapped: field("Map State") === "IsViewable",
  };
}

export async function activeWindow() {
  return Number((await tool("xdotool", ["getactivewindow"])).trim());
}

// Captures the window into `file` and returns how many distinct colours it holds.
export async function captureWindow(id, file) {
  await tool("import", ["-window", String(id), file]);
  return Number((await tool("identify", ["-format", "%k", file])).trim());
}
