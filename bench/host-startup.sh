#!/usr/bin/env bash
# Cold start of Kova against the bare engine, as A/B pairs: WebKitGTK's own MiniBrowser on a small
# static page (A), then Kova on its first page (B). Each run gets a fresh headless desktop session
# and fresh WebKit data; the time runs from the start of the process to the first page's text on
# screen, and the memory is the PSS of the whole process tree 3 s later. Prints every pair, the
# B/A ratios and their medians, then the UI's first-page bytes and the executable's size.
# Kova talks to a stand-in service on its built-in address (127.0.0.1:8000), inside a private
# network namespace when the machine allows one, so nothing else on the machine is in the way.
#
#   bench/host-startup.sh [PAIRS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

pairs=${1:-5}
kova=build/desktop/kova
standin=build/standin/kova-standin
bare_browser=${KOVA_BARE_BROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}
settle_seconds=3
for program in "$kova" "$standin" "$bare_browser"; do
  [ -x "$program" ] || { echo "host-startup: $program is missing (make desktop standin; Debian libwebkit2gtk-4.1-0)" >&2; exit 2; }
done

if [ -z "${KOVA_BENCH_IN_NAMESPACE:-}" ]; then
  for namespace in "unshare --net" "unshare --net --map-root-user"; do
    if $namespace true 2>/dev/null; then KOVA_BENCH_IN_NAMESPACE=1 exec $namespace "$0" "$@"; fi
  done
fi
if [ -n "${KOVA_BENCH_IN_NAMESPACE:-}" ]; then
  ip link set lo up
else
  echo "host-startup: no private network namespace here; the stand-in uses port 8000 of this machine"
fi

work=$(mktemp -d -t kova-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp bench/bare-page.html "$work/"

# one_start NAME COMMAND...: one cold start in its own session; appends its JSON figures to NAME.
# A session that does not come up on a busy machine is tried again, up to three times.
one_start() {
  local name=$1 screen figures attempt
  shift
  for attempt in 1 2 3; do
    screen=$(mktemp -d -p "$work")
    if figures=$(KOVA_XVFB_FBDIR=$screen scripts/with-desktop-session.sh \
      python3 bench/startup_probe.py "$screen/Xvfb_screen0" "$settle_seconds" -- "$@" \
      2>"$work/$name.log" | grep '^{'); then
      echo "$figures" >>"$work/$name.jsonl"
      return
    fi
    grep -q "did not come up" "$work/$name.log" || break
  done
  echo "host-startup: a start of $name failed:" >&2
  cat "$work/$name.log" >&2
  exit 1
}

service_port=8000
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$service_port") 2>/dev/null; }
if answers; then
  echo "host-startup: using the service already listening on port $service_port"
else
  "$standin" --port "$service_port" --data-dir "$work" >"$work/standin.log" 2>&1 &
  service=$!
  trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; rm -rf "$work"' EXIT
  until answers; do
    kill -0 "$service" 2>/dev/null || { cat "$work/standin.log" >&2; exit 1; }
    sleep 0.1
  done
fi

echo "Start-up, A = bare MiniBrowser on a static page, B = Kova; $pairs interleaved pairs ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((pair = 1; pair <= pairs; pair++)); do
  one_start bare "$bare_browser" "file://$work/bare-page.html"
  one_start kova "$kova"
  printf '  pair %d done\n' "$pair"
done

python3 - "$work/bare.jsonl" "$work/kova.jsonl" <<'REPORT'
import json, statistics, sys
bare, kova = ([json.loads(line) for line in open(path)] for path in sys.argv[1:3])
print(f"{'pair':>4} {'A paint ms':>11} {'B paint ms':>11} {'B/A':>6} {'A PSS MiB':>10} {'B PSS MiB':>10} {'B/A':>6} {'A procs':>7} {'B procs':>7}")
paint_ratios, pss_ratios = [], []
for pair, (a, b) in enumerate(zip(bare, kova), 1):
    paint_ratios.append(b["paint_ms"] / a["paint_ms"])
    pss_ratios.append(b["pss_kib"] / a["pss_kib"])
    print(f"{pair:>4} {a['paint_ms']:>11.0f} {b['paint_ms']:>11.0f} {paint_ratios[-1]:>6.2f}"
          f" {a['pss_kib'] / 1024:>10.0f} {b['pss_kib'] / 1024:>10.0f} {pss_ratios[-1]:>6.2f}"
          f" {a['processes']:>7} {b['processes']:>7}")
median = statistics.median
print(f"median start->paint  A {median(r['paint_ms'] for r in bare):.0f} ms  B {median(r['paint_ms'] for r in kova):.0f} ms"
      f"  B/A per pair {median(paint_ratios):.2f}  (goal <= 1.10)")
print(f"median PSS           A {median(r['pss_kib'] for r in bare) / 1024:.0f} MiB  B {median(r['pss_kib'] for r in kova) / 1024:.0f} MiB"
      f"  B/A per pair {median(pss_ratios):.2f}  (goal <= 1.00)")
print(f"median RSS           A {median(r['rss_kib'] for r in bare) / 1024:.0f} MiB  B {median(r['rss_kib'] for r in kova) / 1024:.0f} MiB")
for side, runs in (("A", bare), ("B", kova)):
    by_kind = {}
    for run in runs:
        for process, kib in run["pss_kib_by_process"].items():
            by_kind.setdefault(process.rsplit(" ", 1)[0], []).append(kib)
    print(f"median PSS by process, {side}: " + ", ".join(
        f"{kind} {median(values) / 1024:.0f} MiB" for kind, values in by_kind.items()))
REPORT
echo
node bench/first-page-bytes.mjs
echo
size() { numfmt --to=iec-i --suffix=B --format=%.1f "$(stat -c %s "$1")"; }
strip -o "$work/kova-stripped" "$kova"
echo "executable $kova: $(size "$kova"), $(size "$work/kova-stripped") stripped"
