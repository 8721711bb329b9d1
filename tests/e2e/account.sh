#!/bin/bash
# The Miscellaneous Options menu in a real terminal against orviad on TCP: F3, the product index
# fetched from page 15 (F5 keeps the call up) and a product entered, terminal mode at its page;
# the password changed on the service and kept in QUILLON.CFG; after the log-off the billing
# history's totals; the next log-on gets in with the new password.
set -u
build_dir=$(cd "${1:?usage: account.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
echo "5551212  127.0.0.1:$orviad_port" >"$work/phonebook"
export QUILLON_PHONEBOOK="$work/phonebook"

start_quil "$work/data"
wait_for "Main sections:"
tmux_ send-keys -t e2e F3
wait_for "Access Orvia product index"
tmux_ send-keys -t e2e I
wait_for "Product index is missing!"
tmux_ send-keys -t e2e Enter
wait_for "Stay on-line when done"
tmux_ send-keys -t e2e F5
wait_for "STAY"
wait_for "Sort by mnemonic" present 90
wait_for "310  ASTRONOMY    Amateur Astronomy"
grep -q "^900  MEMBER" "$work/data/ORVIA.LST" || fail "ORVIA.LST lacks the last product"
tmux_ send-keys -t e2e Down Down Down Down Enter
wait_for "Terminal mode" present 30
wait_for "P 310?" present 30
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"

tmux_ send-keys -t e2e F3
wait_for "Access Orvia product index"
tmux_ send-keys -t e2e P
wait_for "New password:"
tmux_ send-keys -t e2e NEWPASS1 Enter
wait_for "Changing password"
wait_for "Access Orvia product index" present 60
grep -qa NEWPASS1 "$work/data/QUILLON.CFG" || fail "the new password is not in QUILLON.CFG"
tmux_ send-keys -t e2e Escape
wait_for "Main sections:"
tmux_ send-keys -t e2e F4
wait_for "Terminal options:"
tmux_ send-keys -t e2e L
# "Off" shows as the meter stops; the log-off still takes the service's last lines and hangs up,
# and Esc meanwhile would abort that, so the menu is awaited back with the call off.
wait_for "Logging off"
wait_for "Logging off" gone 30
wait_for "Off "
wait_for "Terminal options:"
tmux_ send-keys -t e2e Escape
# An Esc followed at once by F3 would read as Alt-F3; the main menu is awaited between them.
wait_for "Main sections:"
tmux_ send-keys -t e2e F3
wait_for "Access Orvia product index"
tmux_ send-keys -t e2e B
wait_for "Which month?"
tmux_ send-keys -t e2e X
wait_for "File _BILLING.HST"
wait_for "Number of calls made         1"
tmux_ send-keys -t e2e Escape
wait_for "Which month?"
tmux_ send-keys -t e2e Escape Escape

log_on_from_terminal_menu
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"
tmux_ send-keys -t e2e M-F9
wait_for "A call is in progress. Log off and"
tmux_ send-keys -t e2e y
wait_for "QUIL-ENDED 0" present 30
echo "PASS"
