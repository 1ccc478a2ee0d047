#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless, then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# whole suite once more. Exits non-zero when anything fails or a sanitizer reports.
#
#   TSR_SANITIZE=0 bash scripts/test.sh    skips the sanitizer stage (quick local runs)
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
run_ctest() {
  local dir="$1" timeout="$2"
  if [ -x scripts/with-keyring.sh ]; then
    bash scripts/with-keyring.sh ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout "$timeout"
  else
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout "$timeout"
  fi
}

run_ctest build 600

if [ "${TSR_SANITIZE:-1}" = "0" ]; then
  echo "sanitizer stage skipped (TSR_SANITIZE=0)"
  exit 0
fi

echo "== sanitizer build (address, undefined) =="
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSR_SANITIZE=ON ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build build-san -j"$(nproc)"

supp="$PWD/scripts/sanitizer"
# Qt's libraries have no frame pointers: the slow unwinder sees the frames the
# leak suppressions name (and gives whole stacks in the reports).
# __tls_get_addr is not intercepted: the runtime's record of dynamic thread-local blocks
# goes stale (a range starting near address 0) and the leak scan at exit now and then
# crashes on it ("Tracer caught signal 11"). Unrecorded blocks are fewer roots for the
# scan, never more, so no leak can hide by it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=0:fast_unwind_on_malloc=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$supp/ubsan.supp:print_stacktrace=1:halt_on_error=1"
run_ctest build-san 1200
