#!/bin/bash
# The library on line in a real terminal against orviad on TCP: a GuildHouse added, a free-form
# file marked for download in the marking screen of its Software Library menu, the pending
# operations call, and the file on disk as the service holds it.
set -u
build_dir=$(cd "${1:?usage: library_download.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/guildhouse.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
dial_orviad_by_default

start_quil "$work/data"
wait_for "Main sections:"
add_guildhouse 615 "PC Programmers" PCPROGRA

# The GuildHouse's letter opens its Bulletin Board menu; the down arrow its Software Library menu.
tmux_ send-keys -t e2e A
wait_for "(Bulletin Board section)"
tmux_ send-keys -t e2e Down
wait_for "(Software Library section)"
tmux_ send-keys -t e2e F
wait_for "Ctrl-A"
tmux_ send-keys -t e2e C-a
wait_for "File name or number:"
tmux_ send-keys -t e2e XMTEST.ZIP Enter
wait_for "XMTEST.ZIP"
tmux_ send-keys -t e2e Enter
wait_for "DOWNLOAD"
tmux_ send-keys -t e2e Escape
wait_for "(Software Library section)"
tmux_ send-keys -t e2e O
wait_for "(Software Library section)" gone 30
wait_for "(Software Library section)" present 240
[ -f "$work/data/XMTEST.ZIP" ] || fail "XMTEST.ZIP did not arrive"
[ "$(stat -c %s "$work/data/XMTEST.ZIP")" = 4096 ] || fail "XMTEST.ZIP is not 4096 bytes"
[ ! -e "$work/data/_XMODEM_.\$\$\$" ] || fail "the transfer's temporary file is left"
tmux_ send-keys -t e2e Escape
wait_for "Main sections:"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0" present 30
echo "PASS"
