#!/usr/bin/env bash
# Builds the reply fuzz target with clang and runs it for a bounded time.
#   scripts/fuzz.sh [SECONDS] [WORKERS]      (defaults: 600 s, 4 workers)
# Not part of CI. Crashes and hangs are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
workers=${2:-4}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTSR_FUZZ=ON -DTSR_BUILD_SERVER=OFF
cmake --build "$build" --target fuzz_replies -j"${TSR_BUILD_JOBS:-6}"

run="$build/fuzz-run"
corpus="$run/corpus"
findings="$run/findings"
mkdir -p "$corpus" "$findings"
rm -f "$run"/fuzz-*.log
# Seeds: one good and one refused reply for each path (the first byte picks the path).
seed() { printf '%b' "$2" > "$corpus/$1"; }
seed client   '\x00{"result":1}'
seed opening  '\x01{"result":1,"isload":1,"version_android":"1.1.4","server_notification":"x"}'
seed closed   '\x01{"result":1,"isload":0,"server_notification":"系统维护"}'
seed login    '\x02{"result":1,"uuid":"42"}'
seed refused  '\x02{"result":0,"msg":"账户名或密码错误"}'
seed profile  '\x03{"result":1,"name":"王","title":"医师","hospital":"一院","focuscount":3,"readcount_blog":1}'
seed home     '\x04{"result":1,"strscore":"98","rank":2,"newmessage":1,"newbooking":"2","warningurl":""}'
seed rows     '\x05{"result":1,"resultlist":[{"id":12,"title":"t","oid":"3","sid":4,"uid":"7","qid":41,"good":"3"}]}'
seed details  '\x05{"result":1,"title":"t","thumbid":5,"picturelist":[{"id":7,"url":"u"}],"answerlist":[{"aid":5,"answer":"a"}]}'
seed stored   '\x05{"result":1,"id":9,"picture":"http://p/9.jpg","url":"http://v/3.mp3"}'

# Leaks inside Qt's own libraries are not ours to find here; the sanitizer build checks ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
# Undefined behaviour is a finding, not a line in the log.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
start=$(date +%s)
# Each worker runs for the whole time and writes run/fuzz-N.log.
(cd "$run" && ../app/fuzz/fuzz_replies corpus -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=65536 -jobs="$workers" -workers="$workers" -artifact_prefix=findings/ -print_final_stats=1 \
    >/dev/null 2>&1) || true
inputs=$(cat "$run"/fuzz-*.log | awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}')
echo "ran $(( $(date +%s) - start )) s, $inputs inputs over $workers workers; findings: $(ls "$findings" | wc -l) in $findings"
grep -h -E "^==[0-9]+==ERROR|SUMMARY|ALARM|deadly signal" "$run"/fuzz-*.log | sort | uniq -c || true
