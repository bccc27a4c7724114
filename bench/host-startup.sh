#!/usr/bin/env bash
# Cold start of the desktop host to the main page's load-finished, and the memory (PSS and RSS) of
# the host with its WebKit processes once the page has loaded, over several runs.
# Needs a display: run it under scripts/with-desktop-session.sh (as `make bench` does).
#
#   bench/host-startup.sh [RUNS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
kova=build/desktop/kova
settle_seconds=2
[ -x "$kova" ] || { echo "host-startup: build the host first (make desktop)" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "host-startup: needs a display (scripts/with-desktop-session.sh $0)" >&2; exit 2; }

work=$(mktemp -d -t kova-bench.XXXXXX)
host=""
cleanup() {
  if [ -n "$host" ]; then kill "$host" 2>/dev/null || true; wait "$host" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The host and every process below it (the WebKit web and network processes).
process_tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do process_tree "$child"; done
}

# Sum of one smaps_rollup field over the tree, in KiB.
memory_kib() {
  local field=$1 total=0 pid value
  for pid in $(process_tree "$host"); do
    value=$(awk -v f="$field:" '$1 == f { print $2 }' /proc/"$pid"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

startup_ms=() pss_mib=() rss_mib=() processes=()
for ((run = 1; run <= runs; run++)); do
  # Fresh data and cache folders each run, so nothing WebKit stored helps the next start.
  export XDG_DATA_HOME="$work/data-$run" XDG_CACHE_HOME="$work/cache-$run"
  log="$work/run-$run.log"
  : >"$log"
  start=$(date +%s%N)
  "$kova" --log-page-loads 2>"$log" &
  host=$!
  deadline=$((SECONDS + 30))
  until grep -q "page loaded in window main" "$log"; do
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$host" 2>/dev/null; then
      echo "host-startup: run $run: the main page did not load" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  startup_ms+=($(((end - start) / 1000000)))
  sleep "$settle_seconds"
  pss_mib+=($(($(memory_kib Pss) / 1024)))
  rss_mib+=($(($(memory_kib Rss) / 1024)))
  processes+=($(process_tree "$host" | wc -l))
  kill "$host"
  wait "$host" 2>/dev/null || true
  host=""
done

summary() {
  local name=$1 unit=$2
  shift 2
  sort -n <<<"$(printf '%s\n' "$@")" | awk -v name="$name" -v unit="$unit" '
    { v[NR] = $1 }
    END { printf "%-40s min %6d  median %6d  max %6d %s\n", name, v[1], v[int((NR + 1) / 2)], v[NR], unit }'
}

echo "kova host start-up, $runs runs (page cache warm, WebKit data and cache fresh each run)"
summary "exec to main page load-finished" ms "${startup_ms[@]}"
summary "PSS, host + WebKit processes (${settle_seconds} s after load)" MiB "${pss_mib[@]}"
summary "RSS, host + WebKit processes" MiB "${rss_mib[@]}"
summary "processes in the tree" "" "${processes[@]}"
