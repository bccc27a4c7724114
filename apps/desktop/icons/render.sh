#!/usr/bin/env bash
# Renders the application icon set from kova.svg with GdkPixbuf's SVG loader. Run it after
# changing the emblem; the PNGs are committed so a build needs no image tools.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
/usr/bin/python3 - <<'PY'
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf

for size, name in [(32, "32x32"), (48, "48x48"), (128, "128x128"), (256, "128x128@2x")]:
    GdkPixbuf.Pixbuf.new_from_file_at_size("kova.svg", size, size).savev(f"png/{name}.png", "png", [], [])
PY
