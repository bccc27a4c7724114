#!/usr/bin/env bash
# Runs CMD with the stand-in service answering on 127.0.0.1:8000. When something already listens
# there (a stand-in started by hand), it is used as it is; otherwise one is started for the
# duration of CMD, with its data in the default data directory, and stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."

binary=build/standin/kova-standin
port=8000

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if answers; then
  echo "with-standin: using the service already listening on port $port"
  exec "$@"
fi

log=build/standin/standin.log
"$binary" --port "$port" >"$log" 2>&1 &
standin=$!
trap 'kill "$standin" 2>/dev/null; wait "$standin" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  answers && break
  kill -0 "$standin" 2>/dev/null || { cat "$log"; exit 1; }
  sleep 0.1
done
echo "with-standin: stand-in on http://127.0.0.1:$port (log, WhatsApp codes: $log)"
"$@"
