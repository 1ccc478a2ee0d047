#!/usr/bin/env bash
# The clinic deployment of docs/deployment.md on this one machine, for a try:
# PostgreSQL in a throw-away cluster, two data server processes on one shared
# media directory, and nginx in front with TLS (a self-signed certificate) on
# https://127.0.0.1:8443/. Everything listens on loopback only and is gone when
# the script ends (Ctrl-C).
#
#   bash scripts/try-deployment.sh           # runs until Ctrl-C
#   bash scripts/try-deployment.sh --check   # signs in through the proxy, reads and
#                                            # writes through both instances, then ends
#
# Needs the built server (scripts/setup.sh), postgresql, nginx-light and openssl;
# as root it installs the missing ones.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
SERVER="$ROOT/build/server/tessara-data-server"
PROXY_PORT="${TSR_TRY_PROXY_PORT:-8443}"
INSTANCE_PORTS=("${TSR_TRY_PORT_A:-18651}" "${TSR_TRY_PORT_B:-18652}")
PACKAGES=(postgresql postgresql-common nginx-light openssl curl)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages: ${missing[*]} (install them as root)" >&2
    exit 1
  fi
  local own_nginx=0 policy=/usr/sbin/policy-rc.d
  [[ " ${missing[*]} " == *" nginx-light "* ]] && own_nginx=1
  # Debian's nginx package starts its service at once, enables it at boot and serves its
  # default site on port 80. This try needs none of that: nothing is started while the
  # packages go in, and what we installed is left disabled.
  local made_policy=0
  if [ "$own_nginx" = 1 ] && [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod 755 "$policy" && made_policy=1
  fi
  local status=0
  apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}" || status=$?
  [ "$made_policy" = 1 ] && rm -f "$policy"
  [ "$status" -eq 0 ] || exit "$status"
  if [ "$own_nginx" = 1 ]; then
    deb-systemd-helper disable nginx.service >/dev/null 2>&1 || true
    update-rc.d nginx disable >/dev/null 2>&1 || true
    rm -f /etc/nginx/sites-enabled/default
  fi
}

# First pass: make sure of the tools, then run again inside a throw-away cluster.
if [ -z "${TSR_TRY_INSIDE:-}" ]; then
  [ -x "$SERVER" ] || { echo "build the server first: bash scripts/setup.sh" >&2; exit 1; }
  install_missing
  export TSR_TRY_INSIDE=1
  exec pg_virtualenv -t bash "$0" "$@"
fi

CHECK=0
[ "${1:-}" = "--check" ] && CHECK=1
WORK="$(mktemp -d /tmp/tessara-try.XXXXXX)"
PIDS=()
stop() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap stop EXIT INT TERM

# The clinic's database: text compares byte by byte, as the embedded store does.
psql -qc "CREATE DATABASE tessara TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"
DATABASE="postgresql://${PGUSER}@${PGHOST}:${PGPORT}/tessara"
PUBLIC="https://127.0.0.1:${PROXY_PORT}"
mkdir -p "$WORK/media-share"

# Two instances of one clinic. The first seeds the demo clinic; the second finds
# it there (seeding and migrations run under the database's write lock).
for i in 0 1; do
  "$SERVER" --host 127.0.0.1 --port "${INSTANCE_PORTS[$i]}" --data-dir "$WORK/media-share" \
    --database "$DATABASE" --public-url "$PUBLIC" --workers 2 --trusted-proxy 127.0.0.1 $([ "$i" -eq 0 ] && echo --seed) \
    > "$WORK/instance-$i.out" 2> "$WORK/instance-$i.log" &
  PIDS+=($!)
  for _ in $(seq 1 100); do
    grep -q "listening on" "$WORK/instance-$i.out" 2>/dev/null && break
    sleep 0.2
  done
  grep -q "listening on" "$WORK/instance-$i.out" || { cat "$WORK/instance-$i.log" >&2; exit 1; }
done

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1" -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>/dev/null
# As root, nginx's workers run as www-data: they need the way into its own folder.
USER_LINE=""
mkdir -p "$WORK/nginx"
if [ "$(id -u)" -eq 0 ]; then
  USER_LINE="user www-data;"
  chmod 711 "$WORK"
  chown www-data "$WORK/nginx"
fi
sed -e "s|@WORK@|$WORK|g" -e "s|@PROXY_PORT@|$PROXY_PORT|g" -e "s|@USER_LINE@|$USER_LINE|" \
  -e "s|@PORT_A@|${INSTANCE_PORTS[0]}|g" -e "s|@PORT_B@|${INSTANCE_PORTS[1]}|g" \
  "$ROOT/docs/deployment/nginx-try.conf" > "$WORK/nginx.conf"
nginx -p "$WORK/nginx" -e "$WORK/nginx/error.log" -c "$WORK/nginx.conf" -g "daemon off;" &
PIDS+=($!)
for _ in $(seq 1 50); do
  curl -sk -o /dev/null "$PUBLIC/quorina/html/contact.php" && break
  sleep 0.2
done

if [ "$CHECK" -eq 0 ]; then
  echo "clinic at $PUBLIC/ (self-signed certificate), instances on ports ${INSTANCE_PORTS[*]}, PostgreSQL $DATABASE"
  echo "the app: ./build/app/tessara-doctor --server $PUBLIC  (Ctrl-C ends everything)"
  wait
fi

# --check: sign in through the proxy, then read and write on each instance directly
# with that session; the cookie must be Secure behind https.
# The seeded demo doctor, as the build set it (TSR_DEMO_USER, TSR_DEMO_PASSWORD).
setting() { grep "^$1:" "$ROOT/build/CMakeCache.txt" | cut -d= -f2-; }
login="$(curl -sk -D - -o "$WORK/login.json" --data-urlencode "user=$(setting TSR_DEMO_USER)" \
  --data-urlencode "password=$(setting TSR_DEMO_PASSWORD)" -d "version=1.1.4&os=Android&channel=try" \
  "$PUBLIC/quorina/doctor_login.php")"
grep -q '"result":1' "$WORK/login.json" || { echo "sign-in through the proxy failed: $(cat "$WORK/login.json")" >&2; exit 1; }
grep -qi '^set-cookie: TSR_SESSION=.*; Secure;' <<<"$login" || { echo "session cookie not Secure" >&2; exit 1; }
cookie="$(grep -i '^set-cookie: TSR_SESSION=' <<<"$login" | sed -e 's/^[^:]*: //' -e 's/;.*//' | tr -d '\r')"
for port in "${INSTANCE_PORTS[@]}"; do
  curl -s -b "$cookie" -d "uid=2&did=1&direction=1&text=try+via+$port" \
    "http://127.0.0.1:$port/quorina/add_message_text.php" | grep -q '"result":1' \
    || { echo "write on instance $port failed" >&2; exit 1; }
done
history="$(curl -sk -b "$cookie" -d "uid=2&did=1&before=2099-01-01+00:00:00&page=1&direction=1&amount=-1" \
  "$PUBLIC/quorina/message_history.php?rand=0.5")"
for port in "${INSTANCE_PORTS[@]}"; do
  grep -q "try via $port" <<<"$history" || { echo "the write through $port is missing" >&2; exit 1; }
done
echo "deployment check passed: signed in through https://127.0.0.1:$PROXY_PORT, wrote through both instances"
