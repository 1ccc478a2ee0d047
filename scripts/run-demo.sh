#!/usr/bin/env bash
# Installs what is missing, builds, starts the reference data server with demo
# data on loopback and runs the app against it. Extra arguments go to the app
# (e.g. --size 540x960, --screenshot shot.png --screenshot-after 6000).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

PORT="${TSR_DEMO_PORT:-8642}"
DATA="${TSR_DEMO_DATA:-$PWD/build/demo-data}"
mkdir -p "$DATA/server" "$DATA/app"

./build/server/tessara-data-server --host 127.0.0.1 --port "$PORT" --data-dir "$DATA/server" --seed \
  >"$DATA/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT

for _ in $(seq 1 50); do
  grep -q "listening on" "$DATA/server.log" 2>/dev/null && break
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running offscreen (use --screenshot FILE to see the window)." >&2
  export QT_QPA_PLATFORM=offscreen
fi

BASE="http://127.0.0.1:$PORT"
./build/app/tessara-doctor --server "$BASE" --stat-url "$BASE" --register-url "$BASE" \
  --data-dir "$DATA/app" "$@"
