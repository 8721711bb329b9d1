#!/usr/bin/env bash
# Builds the Debian package of Quillon: a release build in build-package/ for the prefix /usr,
# packed by CPack (packaging/CMakeLists.txt) into build-package/quillon_<version>-1_<arch>.deb.
# Install it with `sudo apt-get install ./build-package/quillon_*.deb`.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
build="$top/build-package"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF -DQUILLON_FUZZ=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/quillon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
echo "Built $(ls "$build"/quillon_*.deb)"
