#!/usr/bin/env bash
# Checks that every source file compiles on its own (without the unity batches that hide a
# missing include): each file is compiled for syntax only into build/includes; nothing links.
# Not part of the test command: it is a second full pass over the sources.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build/includes"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=OFF -DQV_TESTS=ON -DQV_BENCH=ON \
      -DQV_UNITY=OFF >/dev/null
# Compiles check the syntax and leave an empty object; archives and links only touch their output.
sed -i 's/^  FLAGS = \(-fsyntax-only \)*/  FLAGS = -fsyntax-only /' "$dir/build.ninja"
python3 - "$dir/CMakeFiles/rules.ninja" <<'PY'
import sys
path = sys.argv[1]
out, rule = [], None
for line in open(path).read().split('\n'):
    if line.startswith('rule '):
        rule = line[5:]
    if line.startswith('  command = ') and rule:
        if rule.startswith('CXX_COMPILER__') and 'pch' not in rule and not line.endswith('touch $out'):
            line += ' && touch $out'
        elif 'LINKER' in rule:
            line = '  command = touch $TARGET_FILE'
    out.append(line)
open(path, 'w').write('\n'.join(out))
PY
if ninja -C "$dir" -k 0 -j "$(nproc)" >"$dir/check.log" 2>&1; then
    echo "every source file compiles on its own"
else
    grep -E "^FAILED|error:" "$dir/check.log" | sort -u
    exit 1
fi
