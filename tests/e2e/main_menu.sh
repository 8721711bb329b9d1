#!/bin/bash
# quil in a real terminal: the main menu appears, "A" with no GuildHouse shows the F6 message,
# any key closes it, and Alt-F9 ends the program.
set -u
build_dir=$(cd "${1:?usage: main_menu.sh BUILD_DIR}" && pwd)
quil="$build_dir/quil"
socket="quillon-e2e-main-menu-$$"
work=$(mktemp -d)
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $1"
  echo "--- screen:"
  tmux_ capture-pane -p -t e2e 2>/dev/null
  exit 1
}

# Waits up to 10 seconds for the text to appear on the screen (or, with "gone", to leave it).
wait_for() {
  local text=$1 want=${2:-present}
  for _ in $(seq 100); do
    if tmux_ capture-pane -p -t e2e 2>/dev/null | grep -qF -- "$text"; then
      [ "$want" = present ] && return 0
    else
      [ "$want" = gone ] && return 0
    fi
    sleep 0.1
  done
  fail "waited for \"$text\" to be $want"
}

[ -x "$quil" ] || fail "no quil in $build_dir"
tmux_ -f /dev/null new-session -d -s e2e -x 80 -y 25 -c "$work" \
  "env TERM=xterm-256color '$quil'; echo QUIL-ENDED \$?; sleep 30"

wait_for "Quillon 1.01"
wait_for "Main sections:"
wait_for "Alt-F10 Visit DOS"
wait_for "Command [ ]"

tmux_ send-keys -t e2e A
wait_for "You must first use F6 to add one"
wait_for "or more GuildHouses.  Press any"
tmux_ send-keys -t e2e x
wait_for "or more GuildHouses." gone
wait_for "Main sections:"

tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
echo "PASS"
