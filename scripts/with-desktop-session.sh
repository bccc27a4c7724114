#!/usr/bin/env bash
# Runs CMD inside a fresh headless desktop: Xvfb on a free display, the openbox window manager, a
# private D-Bus session bus and an unlocked gnome-keyring, all with throw-away XDG folders. Tears
# everything down afterwards and exits with CMD's status.
#
#   scripts/with-desktop-session.sh CMD [ARGS...]
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi
for tool in Xvfb openbox dbus-run-session gnome-keyring-daemon gdbus xprop; do
  command -v "$tool" >/dev/null || { echo "with-desktop-session: $tool is missing (make bootstrap)" >&2; exit 2; }
done

session_dir=$(mktemp -d -t kova-session.XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$session_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# wait_for SECONDS WHAT CMD...: polls CMD until it succeeds.
wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "with-desktop-session: $what did not come up" >&2
      return 1
    fi
    sleep 0.1
  done
}

# KOVA_XVFB_FBDIR: where Xvfb keeps its screen as a file, for benchmarks that watch it paint.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp ${KOVA_XVFB_FBDIR:+-fbdir "$KOVA_XVFB_FBDIR"} 3>"$session_dir/display" \
  >"$session_dir/xvfb.log" 2>&1 &
pids+=($!)
wait_for 15 "Xvfb" test -s "$session_dir/display"
export DISPLAY=":$(head -n1 "$session_dir/display")"

openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
pids+=($!)
# xprop succeeds as soon as the X server answers; the window manager has arrived once it names its
# check window, which a busy machine can take several seconds to reach.
wait_for 15 "the X server" xprop -root -notype _NET_SUPPORTING_WM_CHECK
wait_for 30 "openbox" bash -c 'xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

export XDG_RUNTIME_DIR="$session_dir/runtime" XDG_DATA_HOME="$session_dir/data"
export XDG_CONFIG_HOME="$session_dir/config" XDG_CACHE_HOME="$session_dir/cache"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# No accessibility bus: it would outlive the session bus it was started on.
export NO_AT_BRIDGE=1

# Inside the bus: an unlocked keyring (so secrets can be stored without a prompt), then CMD.
set +e
dbus-run-session -- bash -c '
  set -uo pipefail
  printf kova-session | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"'"$session_dir"'/keyring.log" 2>&1 &
  keyring=$!
  deadline=$((SECONDS + 15))
  until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "with-desktop-session: gnome-keyring did not come up" >&2
      kill "$keyring"
      exit 1
    fi
    sleep 0.1
  done
  "$@"
  status=$?
  kill "$keyring" 2>/dev/null
  wait "$keyring" 2>/dev/null
  exit "$status"
' with-desktop-session "$@"
status=$?
set -e
exit "$status"
