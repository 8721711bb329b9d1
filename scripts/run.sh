#!/usr/bin/env bash
# Builds Quillon and starts it in the demo data directory (demo/ in the checkout). The first
# build takes a few minutes and shows its progress; later starts build only what changed, and
# say nothing unless there is something to build.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build"
log="$build/build.log"
"$top/scripts/deps.sh"

# Shows the build's progress ("[ 42%] src/comm/log_on.cpp", "[ 70%] Linking executable quil")
# under a heading once there is any; an up-to-date build has none, so it stays quiet.
progress() {
  local heading=$1 line shown=no
  while IFS= read -r line; do
    line=$(sed -n \
      -e 's#^\(\[ *[0-9]*%\]\) Building [A-Z]* object \(.*\)CMakeFiles/[^/]*\.dir/\(.*\)\.o$#\1 \2\3#p' \
      -e 's#^\(\[ *[0-9]*%\]\) Linking [A-Z]* \(.*\)$#\1 Linking \2#p' <<<"$line")
    [ -n "$line" ] || continue
    [ "$shown" = yes ] || { echo "$heading"; shown=yes; }
    echo "$line"
  done
}

heading="Updating the build of Quillon ..."
if [ ! -x "$build/quil" ]; then
  echo "Building Quillon, first run only: this takes a few minutes ..."
  heading="Compiling:"
fi
mkdir -p "$build"
if ! cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_TESTS=OFF \
    -DQUILLON_BENCH=OFF >"$log" 2>&1 ||
  ! cmake --build "$build" -j"$(nproc)" 2>&1 | tee -a "$log" | progress "$heading"; then
  echo "The build failed; the end of its log ($log):"
  tail -n 40 "$log"
  exit 1
fi

mkdir -p "$top/demo"
cd "$top/demo"
# The example scripts, unless the demo directory has a script file of its own.
[ -e SCRIPT.TXT ] || cp "$top/scripts/demo/SCRIPT.TXT" SCRIPT.TXT
program="$build/quillon"
[ -x "$program" ] || program="$build/quil"
exec "$program" "$@"
