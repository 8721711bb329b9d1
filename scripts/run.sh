#!/usr/bin/env bash
# Builds Quillon and starts it in the demo data directory (demo/ in the checkout).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_TESTS=OFF \
      -DQUILLON_BENCH=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" >/dev/null
mkdir -p "$top/demo"
cd "$top/demo"
# The example scripts, unless the demo directory has a script file of its own.
[ -e SCRIPT.TXT ] || cp "$top/scripts/demo/SCRIPT.TXT" SCRIPT.TXT
program="$top/build/quillon"
[ -x "$program" ] || program="$top/build/quil"
exec "$program" "$@"
