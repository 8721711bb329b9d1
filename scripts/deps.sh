#!/usr/bin/env bash
# Installs the Debian packages Quillon needs to build, run and test (only those missing).
set -euo pipefail
# dpkg-dev, man-db and systemd: the Debian package (dpkg-shlibdeps), the manual pages' check
# and systemd-analyze for the example units.
packages=(g++ cmake make pkg-config libncurses-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev lrzsz socat tmux clang locales python3-dbfread mutt
          dpkg-dev man-db systemd)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
