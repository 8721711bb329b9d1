#!/bin/bash
# quillon and quil as real processes in tmux: the title picture with its moving spot while quil
# is slow to start, the hand-over that stops it and asks in the box for a key for the default
# phone number, Alt-F10 to the shell and back to the same screen and directory, exit codes, and
# the error for a missing main program.
set -u
build_dir=$(cd "${1:?usage: launcher.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"

start() {  # start DIR COMMAND
  start_in "$1" "SHELL=/bin/sh $2"
}

[ -x "$build_dir/quillon" ] || fail "no quillon in $build_dir"
[ -x "$build_dir/quil" ] || fail "no quil in $build_dir"

# --help and --version answer before anything else.
"$build_dir/quillon" --version | grep -q "^quillon (Quillon) 1.01$" || fail "quillon --version"
"$build_dir/quil" --version | grep -q "^quil (Quillon) 1.01$" || fail "quil --version"
"$build_dir/quil" --help | grep -q "^Usage: quil" || fail "quil --help"

# A launcher with a quil beside it that takes four seconds to load.
mkdir -p "$work/bin" "$work/data"
cp "$build_dir/quillon" "$work/bin/quillon"
printf '#!/bin/sh\nsleep 4\nexec "%s" "$@"\n' "$build_dir/quil" >"$work/bin/quil"
chmod +x "$work/bin/quil"
start "$work/data" "$work/bin/quillon"
wait_for "Q  U  I  L  L  O  N"
wait_for "Please wait while the"
wait_for "program is loading..."
first=$(colours_)
moved=no
for _ in $(seq 20); do
  sleep 0.1
  [ "$(colours_)" != "$first" ] && { moved=yes; break; }
done
[ "$moved" = yes ] || fail "the spot in the waiting box does not move"

# The hand-over: the picture stays, its waiting box now asks for a key instead of saying the
# program is loading, and the spot stands still.
wait_for "Press any key "
screen_ | grep -qF "Q  U  I  L  L  O  N" || fail "the title picture left before the key"
screen_ | grep -qF "The program is ready." || fail "the waiting box does not say it is ready"
screen_ | grep -qF "Please wait" && fail "the waiting box still says the program is loading"
still=$(colours_)
sleep 0.5
[ "$(colours_)" = "$still" ] || fail "the spot still moves after the hand-over"
tmux_ send-keys -t e2e x
wait_for "Main sections:"
wait_for "Q  U  I  L  L  O  N" gone

# Alt-F10: the shell, with the screen and the directory as before afterwards.
sleep 0.3
before=$(screen_ | sed -e 's/[0-9][0-9]:[0-9][0-9]:[0-9][0-9][ap]//' -e 's/ *$//')
tmux_ send-keys -t e2e M-F10
wait_for 'Type "EXIT" to return to Quillon'
tmux_ send-keys -t e2e "cd / && echo SHELL-IN-\$(pwd)" Enter
wait_for "SHELL-IN-/"
tmux_ send-keys -t e2e "exit" Enter
wait_for "Main sections:"
sleep 0.3
after=$(screen_ | sed -e 's/[0-9][0-9]:[0-9][0-9]:[0-9][0-9][ap]//' -e 's/ *$//')
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after"); fail "the screen after the shell differs"; }
# This launcher's own quil: other tests may run quil from the same build at the same time.
quil_pid=$(pgrep -P "$(program_pid)" -f "$build_dir/quil\$")
[ -n "$quil_pid" ] && [ "$(readlink "/proc/$quil_pid/cwd")" = "$work/data" ] ||
  fail "the directory after the shell differs"

tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"

# No quil anywhere: the message and exit code 1.
mkdir -p "$work/alone" "$work/empty"
cp "$build_dir/quillon" "$work/alone/quillon"
start "$work/empty" "$work/alone/quillon"
wait_for "File QUIL.EXE not found."
wait_for "QUIL-ENDED 1"

# quil's own exit code comes through the launcher.
printf '#!/bin/sh\nexit 3\n' >"$work/bin/quil"
start "$work/data" "$work/bin/quillon"
wait_for "QUIL-ENDED 3"
echo "PASS"
