#!/bin/bash
# quil in a real terminal, started in an empty directory: F1 on the main menu opens its help
# page from the QUILLON.HLP built beside the program, Enter follows the selected cross-reference
# (Up selects the last one), Esc closes the pages one by one, and Alt-F9 ends the program.
set -u
build_dir=$(cd "${1:?usage: help.sh BUILD_DIR}" && pwd)
quil="$build_dir/quil"
socket="quillon-e2e-help-$$"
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
[ -f "$build_dir/QUILLON.HLP" ] || fail "no QUILLON.HLP in $build_dir"
tmux_ -f /dev/null new-session -d -s e2e -x 80 -y 25 -c "$work" \
  "env TERM=xterm-256color '$quil'; echo QUIL-ENDED \$?; sleep 30"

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
