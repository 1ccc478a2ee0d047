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
start_daemon() {
  printf '%s' "$password" |
    XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/runtime" \
      gnome-keyring-daemon --replace --daemonize --unlock --components=secrets >/dev/null 2>&1
}

# Asked without starting anything: a call to the service's name before our
# daemon holds it would have the bus start a daemon of its own, one with no
# unlocked login keyring.
service_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
}

# The login keyring, where the keychain library writes, is made a moment
# after the service answers; a store before that fails.
login_keyring_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets \
    /org/freedesktop/secrets/collection/login \
    org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked >/dev/null 2>&1
}

# The daemon answers on the bus a moment after it forks; one that is still
# without the login keyring after 5 s is replaced (up to four starts).
probe_ok=0
for _attempt in 1 2 3 4; do
  start_daemon || true
  for _ in $(seq 1 50); do
    if service_owned && login_keyring_ready && printf probe | secret-tool store --label=tsr-probe tsr-probe 1 2>/dev/null; then
      secret-tool clear tsr-probe 1 2>/dev/null || true
      probe_ok=1
      break 2
    fi
    sleep 0.1
  done
done
unset password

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
