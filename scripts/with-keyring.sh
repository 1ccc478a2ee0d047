#!/usr/bin/env bash
# Runs CMD inside a private D-Bus session bus with a secret service: a
# gnome-keyring daemon whose keyring lives in a temporary directory and is
# unlocked with a password made up for this run. The user's own session and
# keyrings are never touched. When the secret service is up, CMD sees
# TSR_SECRET_SERVICE=1, so the credential-storage tests fail instead of skip.
#
#   scripts/with-keyring.sh ctest --test-dir build
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi

if [ "${1:-}" != "--inside-session" ]; then
  if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    echo "with-keyring: dbus-run-session or gnome-keyring-daemon missing; running without a secret service" >&2
    exec "$@"
  fi
  exec dbus-run-session -- bash "$0" --inside-session "$@"
fi
shift

keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"' EXIT
mkdir -m 700 "$keyring_home/data" "$keyring_home/runtime"

# Throw-away password: the keyring dies with this session.
password="$(head -c 32 /dev/urandom | base64)"
printf '%s' "$password" |
  XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/runtime" \
    gnome-keyring-daemon --daemonize --unlock --components=secrets >/dev/null
unset password

# The daemon answers on the bus a moment after it forks; wait for it (up to 20 s
# on a loaded machine).
probe_ok=0
for _ in $(seq 1 200); do
  if printf probe | secret-tool store --label=tsr-probe tsr-probe 1 2>/dev/null; then
    secret-tool clear tsr-probe 1 2>/dev/null || true
    probe_ok=1
    break
  fi
  sleep 0.1
done

if [ "$probe_ok" -eq 1 ]; then
  export TSR_SECRET_SERVICE=1
else
  echo "with-keyring: the secret service did not come up; running without it" >&2
fi

# Not exec: the trap must remove the keyring directory afterwards.
set +e
"$@"
status=$?
exit "$status"
