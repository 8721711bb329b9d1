#!/usr/bin/env bash
# Builds Quillon with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test:
# unit, scenario, interop (lrzsz, pseudo-terminals, sockets) and end-to-end (tmux).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
build="$top/build-test"
# Only what the tests run: no benchmarks, no fuzz targets.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF \
      -DQUILLON_FUZZ=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# The end-to-end tests mostly wait on their programs and the line: twice as many tests as cores
# run at once.
ctest --output-on-failure -j"$((2 * $(nproc)))" "$@"
