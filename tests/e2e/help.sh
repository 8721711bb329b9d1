#!/bin/bash
# quil in a real terminal, started in an empty directory: F1 on the main menu opens its help
# page from the QUILLON.HLP built beside the program, Enter follows the selected cross-reference
# (Up selects the last one), Esc closes the pages one by one, and Alt-F9 ends the program.
set -u
build_dir=$(cd "${1:?usage: help.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"

[ -f "$build_dir/QUILLON.HLP" ] || fail "no QUILLON.HLP in $build_dir"
start_quil "$work"

wait_for "Command [ ]"
tmux_ send-keys -t e2e F1
wait_for "Every visit to Quillon starts here."
tmux_ send-keys -t e2e Up
tmux_ send-keys -t e2e Enter
wait_for "These keys work on every screen of Quillon:"
tmux_ send-keys -t e2e Escape
wait_for "These keys work on every screen of Quillon:" gone
wait_for "Every visit to Quillon starts here."
tmux_ send-keys -t e2e Escape
wait_for "Every visit to Quillon starts here." gone
wait_for "Main sections:"

tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
echo "PASS"
