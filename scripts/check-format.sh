#!/usr/bin/env bash
# Fails, naming the files, when any C++ file of the tree is off the house format (.clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- 'app/*.cpp' 'app/*.h' 'app/*.mm' 'server/*.cpp' 'server/*.h' 'common/*.cpp' 'common/*.h' 'bench/*.cpp' 'bench/*.h')
else
  mapfile -t files < <(find app server common bench -name '*.cpp' -o -name '*.h' -o -name '*.mm')
fi

bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files are off the house format; run: clang-format -i FILE" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files checked"
