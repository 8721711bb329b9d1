#!/bin/bash
# A call over a serial cable (QUILLON_COM1=tcp:) to orviad behind its modem bank (--modem): quil
# resets and dials the modem with AT commands, logs on with G from the Terminal menu, logs off
# with L (the modem says NO CARRIER and the cable's carrier drops) and records the call in the
# billing file.
set -u
build_dir=$(cd "${1:?usage: tcp_cable.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad --modem
export QUILLON_COM1="tcp:127.0.0.1:$orviad_port"

start_quil "$work/data"
log_on_from_terminal_menu
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"

tmux_ send-keys -t e2e L
wait_for "Terminal options:" present 30
for _ in $(seq 100); do
  [ "$(wc -l <"$work/data/BILLING.TXT" 2>/dev/null || echo 0)" -ge 2 ] && break
  sleep 0.1
done
[ "$(wc -l <"$work/data/BILLING.TXT" 2>/dev/null || echo 0)" -ge 2 ] ||
  fail "no billing header and record after the log-off"

tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0" present 20
echo "PASS"
