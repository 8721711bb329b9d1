#!/bin/bash
# quil in a terminal of 80 x 24 rows: the notice says how to go on, the terminal is asked to grow
# to 80 x 25, and Esc or Ctrl-C leaves the program.
set -u
build_dir=$(cd "${1:?usage: terminal_size.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"

rows=24
for key in Escape C-c; do
  # The program starts a moment after the pane, so that its output is caught from the start.
  start_in "$work" "sleep 0.5; env TERM=xterm-256color '$quil'"
  tmux_ pipe-pane -O -t e2e "cat >>'$work/output'"
  wait_for "Quillon needs a terminal of at least 80 columns and 25 rows."
  wait_for "This one has 80 columns and 24 rows: please make it larger,"
  wait_for "or press Esc or Ctrl-C to leave Quillon."
  tmux_ send-keys -t e2e "$key"
  wait_for "QUIL-ENDED 0"
done
grep -qF $'\e[8;25;80t' "$work/output" || fail "the terminal was not asked to grow to 80 x 25"
echo "PASS"
