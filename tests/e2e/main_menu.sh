#!/bin/bash
# quil in a real terminal: the main menu appears, "A" with no GuildHouse shows the F6 message,
# any key closes it, and Alt-F9 ends the program; under an xterm-compatible terminal and under
# screen's terminal type.
set -u
build_dir=$(cd "${1:?usage: main_menu.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"

for term in xterm-256color screen; do
  start_quil "$work" "$term"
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
done
echo "PASS"
