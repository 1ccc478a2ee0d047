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

# A window connects the platform's singletons (they outlive it) to its
# lifetime().object(), not to `this`: released, it must stop reacting at once,
# not when its deletion comes round. The singletons are the classes of
# platform/ with a `static X* instance()`; a sender is one of them, called
# directly or through a name bound to it in the same file. The app's root
# object (app/src/*.cpp) lives as long as they do and is left out.
singletons=$(perl -ne 'print "$1|" while /\b(\w+)\*\s+instance\(\)/g' app/src/platform/*/*.h)
mapfile -t windows < <(printf '%s\n' "${files[@]}" | grep -E '^app/src/[^/]+/' | grep -v '^app/src/platform/')
if ! SINGLETONS="${singletons%|}" perl -0777 -ne '
    my $call = qr/(?:$ENV{SINGLETONS})::instance\(\)|GlobalConstant::myStage\b/;
    my @senders = (qr/$call/);
    push @senders, qr/\b\Q$1\E\b/ while /\b(\w+)\s*[=(]\s*$call(?!\s*(?:->|\.))/g;
    my $sender = join "|", @senders;
    while (/\bconnect\(\s*(?:$sender)\s*,[^,;]*,\s*this\s*[,)]/g) {
        my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
        print STDERR "$ARGV:$line: a platform singleton connected with `this` as context; use lifetime().object()\n";
        $bad = 1;
    }
    END { exit($bad ? 1 : 0) }' "${windows[@]}"; then
  exit 1
fi
echo "format: ${#files[@]} files checked"
