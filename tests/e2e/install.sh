#!/bin/bash
# Quillon installed from its Debian package: the package is made from this build by CPack, with
# its dependencies declared, and installed by dpkg into a scratch root. There the manual pages
# show, the example systemd units verify, and the installed launcher, started in an empty
# directory, finds its main program, the help file, and orviad with its world for the first
# call to the demo service. Removing the package leaves nothing behind.
set -u
build_dir=$(cd "${1:?usage: install.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

for tool in cpack dpkg dpkg-deb man systemd-analyze; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
[ -n "$prefix" ] || fail "no installation prefix in $build_dir/CMakeCache.txt"

# The package, from the programs already built: installed by the build's own rules into a
# staging folder, which CPack packs as the package's files (cpack left to itself would first
# run make in the build folder, which the other tests are using).
DESTDIR="$work/stage" cmake --install "$build_dir" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 20 "$work/install.log")"
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" -D CPACK_INSTALL_CMAKE_PROJECTS= \
  -D "CPACK_INSTALLED_DIRECTORIES=$work/stage;." >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/package/quillon_*.deb 2>/dev/null)
[ -f "$deb" ] || fail "no package: $(tail -n 20 "$work/cpack.log")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libsqlite3-0 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

# Installed into a scratch root with a dpkg database of its own (the libraries are the host's).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 ||
  fail "dpkg -i: $(cat "$work/dpkg.log")"
installed="$root$prefix"
examples="$installed/share/doc/quillon/examples"
for file in bin/quillon bin/quil bin/orviad share/quillon/QUILLON.HLP share/quillon/orvia_world.seed \
  share/man/man1/quil.1.gz share/man/man1/quillon.1.gz share/man/man1/orviad.1.gz \
  share/doc/quillon/examples/quillon-pass.service share/doc/quillon/examples/quillon-pass.timer \
  share/doc/quillon/examples/SCRIPT.TXT; do
  [ -f "$installed/$file" ] || fail "the package did not install $prefix/$file"
done

# man finds the pages and shows them without a warning.
for page in quil quillon orviad; do
  MANPATH="$installed/share/man" MANWIDTH=80 man --warnings -E UTF-8 "$page" \
    >"$work/$page.txt" 2>"$work/man.err" || fail "man $page: $(cat "$work/man.err")"
  [ -s "$work/man.err" ] && fail "man $page warns: $(cat "$work/man.err")"
done
grep -qE "^ *quil +- the main program of Quillon" "$work/quil.txt" || fail "man quil: $(head "$work/quil.txt")"
grep -q "^ *$prefix/share/quillon/QUILLON.HLP" "$work/quil.txt" ||
  fail "man quil does not name the installed help file"
grep -q -- "--listen host:port" "$work/orviad.txt" || fail "man orviad lacks its options"

# The example units verify as a user's units, with the programs they run where the package put
# them (inside the scratch root). A unit with a fault fails the same check.
runtime="$work/runtime"
mkdir -p "$runtime" "$work/units" "$work/broken"
chmod 700 "$runtime"
for unit in quillon-pass.service quillon-pass.timer; do
  sed "s#=$prefix/#=$installed/#" "$examples/$unit" >"$work/units/$unit"
done
grep -qx "ExecStart=$installed/bin/quil --pass 1" "$work/units/quillon-pass.service" ||
  fail "the service does not run the installed quil: $(cat "$examples/quillon-pass.service")"
verify_units() {  # prints what systemd-analyze says, and a line when it fails
  XDG_RUNTIME_DIR="$runtime" systemd-analyze --user verify "$@" 2>&1 || echo "(status $?)"
}
said=$(verify_units "$work/units/quillon-pass.service" "$work/units/quillon-pass.timer")
[ -z "$said" ] || fail "the units do not verify: $said"
cp "$work/units/quillon-pass.service" "$work/broken/"
sed 's/^OnCalendar=.*/OnCalendar=every night/' "$work/units/quillon-pass.timer" \
  >"$work/broken/quillon-pass.timer"
said=$(verify_units "$work/broken/quillon-pass.service" "$work/broken/quillon-pass.timer")
[ -n "$said" ] || fail "a timer with a bad time verifies"

# The installed launcher in a new, empty directory: the default settings call the demo service.
unset QUILLON_PHONEBOOK
mkdir "$work/orvia"
start_in "$work/orvia" "'$installed/bin/quillon'"
wait_for "Press any key "
tmux_ send-keys -t e2e x
wait_for "Main sections:"
tmux_ send-keys -t e2e F1
wait_for "Every visit to Quillon starts here."
tmux_ send-keys -t e2e Escape
wait_for "Every visit to Quillon starts here." gone
log_on_from_terminal_menu
tmux_ send-keys -t e2e M-F9
wait_for "exit?  (Y/N)"
tmux_ send-keys -t e2e y
wait_for "QUIL-ENDED 0" present 60
[ "$(wc -l <"$work/orvia/BILLING.TXT")" = 2 ] || fail "the call was not recorded"
[ -s "$work/orvia/orviad.db" ] || fail "the demo service kept no world in the work directory"

# Removed, the package leaves nothing but dpkg's own records.
dpkg --root="$root" --force-not-root -r quillon >"$work/dpkg.log" 2>&1 ||
  fail "dpkg -r: $(cat "$work/dpkg.log")"
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
  -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "removing the package left: $left"
echo "PASS"
