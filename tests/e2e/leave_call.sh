#!/bin/bash
# Leaving quil during a call, in a real terminal against orviad over TCP: Alt-F9 asks first and
# N keeps the call; SIGTERM, and the terminal closing (SIGHUP), end the program in good order,
# with the call hung up and recorded in the billing file. (Y to the question, and the log-off
# it brings, are tested on virtual time.)
set -u
build_dir=$(cd "${1:?usage: leave_call.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
dial_orviad_by_default
billing="$work/data/BILLING.TXT"

# Waits until the billing file holds the header and the given number of call records.
wait_for_records() {
  for _ in $(seq 200); do
    [ -f "$billing" ] && [ "$(wc -l <"$billing")" -eq $(($1 + 1)) ] && return 0
    sleep 0.1
  done
  fail "expected $1 call records in BILLING.TXT: $(cat "$billing" 2>/dev/null)"
}

# Alt-F9 during a call: the question, and N keeps the call. Then SIGTERM.
start_quil "$work/data"
log_on_from_terminal_menu
tmux_ send-keys -t e2e M-F9
wait_for "A call is in progress. Log off and"
wait_for "exit?  (Y/N)"
tmux_ send-keys -t e2e n
wait_for "A call is in progress." gone
wait_for "P 200?"
kill -TERM "$(program_pid)"
wait_for "QUIL-ENDED 0" present 30
wait_for_records 1

# The terminal closes during a call: SIGHUP.
start_quil "$work/data"
log_on_from_terminal_menu
pid=$(program_pid)
tmux_ kill-server
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "quil did not end when its terminal closed"
wait_for_records 2
echo "PASS"
