#!/usr/bin/env python3
"""One cold start of a browser program: starts it, watches the screen until its page's text is
painted, waits, then reads the memory of its whole process tree and stops it.

Reads the screen from Xvfb's framebuffer file (Xvfb -fbdir): no X round trips, a few ms of CPU
per look. Prints one line of JSON:
{"paint_ms": ..., "pss_kib": ..., "rss_kib": ..., "processes": ...}.

    startup_probe.py FRAMEBUFFER SETTLE_SECONDS -- COMMAND...

The page counts as painted once its text is on screen: enough dark pixels below the title bars.
"""

import json
import mmap
import os
import signal
import struct
import subprocess
import sys
import time

# Dark pixels that make a page's first text; a 40 px heading has thousands on the sampled rows.
PAINTED_PIXELS = 200
# Rows above this hold window title bars and the bare browser's tool bar, never page text.
FIRST_PAGE_ROW = 160
# Every second row is sampled, green channel only: text in any ink is dark there, while the light
# backgrounds, the jade spinner and the black and white weave of the bare X root are not.
SAMPLED_ROW_STEP = 2
DARK = bytes(0 if 1 <= value < 0x70 else 1 for value in range(256))
TIMEOUT_SECONDS = 60
POLL_SECONDS = 0.005


class Screen:
    """Xvfb's screen file (XWD, 32 bits per pixel: blue green red 0), mapped read-only."""

    def __init__(self, path):
        with open(path, "rb") as file:
            self.mapped = mmap.mmap(file.fileno(), 0, prot=mmap.PROT_READ)
        fields = struct.unpack(">25I", self.mapped[0:100])
        header_size, height, bits_per_pixel = fields[0], fields[5], fields[11]
        self.bytes_per_line, colour_count = fields[12], fields[19]
        if bits_per_pixel != 32:
            raise SystemExit(f"startup_probe: the screen has {bits_per_pixel} bits per pixel, 32 expected")
        pixels = header_size + colour_count * 12
        self.rows = [pixels + row * self.bytes_per_line
                     for row in range(FIRST_PAGE_ROW, height, SAMPLED_ROW_STEP)]

    def text_pixels(self):
        green = b"".join(self.mapped[row + 1:row + self.bytes_per_line:4] for row in self.rows)
        return green.translate(DARK).count(0)


def process_tree(pid):
    tree = [pid]
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as children:
                for child in children.read().split():
                    tree.extend(process_tree(int(child)))
        except OSError:
            pass
    return tree


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return f"{comm.read().strip()} {pid}"
    except OSError:
        return str(pid)


def memory_kib(pids, field):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith(field + ":"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def main():
    if len(sys.argv) < 5 or sys.argv[3] != "--":
        raise SystemExit(__doc__)
    framebuffer, settle = sys.argv[1], float(sys.argv[2])
    command = sys.argv[4:]
    screen = Screen(framebuffer)
    if screen.text_pixels() >= PAINTED_PIXELS:
        raise SystemExit("startup_probe: text is on screen before the start")

    started = time.monotonic_ns()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        while screen.text_pixels() < PAINTED_PIXELS:
            if program.poll() is not None:
                raise SystemExit(f"startup_probe: {command[0]} ended before painting")
            if time.monotonic_ns() - started > TIMEOUT_SECONDS * 1_000_000_000:
                raise SystemExit(f"startup_probe: {command[0]} painted nothing in {TIMEOUT_SECONDS} s")
            time.sleep(POLL_SECONDS)
        paint_ms = (time.monotonic_ns() - started) / 1_000_000
        time.sleep(settle)
        tree = process_tree(program.pid)
        print(json.dumps({
            "paint_ms": round(paint_ms, 1),
            "pss_kib": memory_kib(tree, "Pss"),
            "rss_kib": memory_kib(tree, "Rss"),
            "processes": len(tree),
            "pss_kib_by_process": {process_name(pid): memory_kib([pid], "Pss") for pid in tree},
        }))
    finally:
        os.killpg(program.pid, signal.SIGTERM)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()


if __name__ == "__main__":
    main()
