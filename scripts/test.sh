#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen
export QT_QUICK_BACKEND=software
export CTEST_OUTPUT_ON_FAILURE=1
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

# The server tests run once more on PostgreSQL: CTest starts a throw-away cluster
# for each of them with pg_virtualenv (postgresql-common, installed by setup.sh).

# The credential-storage test needs a secret service: run the tests inside a
# private session bus with a keyring when the machine can start one.
if [ -x scripts/with-keyring.sh ]; then
  exec bash scripts/with-keyring.sh ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
fi
exec ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
