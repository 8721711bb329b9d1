#!/bin/bash
# A GuildHouse's Bulletin Board menu in a real terminal against orviad on TCP: its letter on the
# main menu, a check for new messages (one call), the topics it found marked on the marking
# screen and kept in the topic mark file, the marks the menus then show, and the next call (O)
# that downloads the marked topic, whose messages the reader then shows.
set -u
build_dir=$(cd "${1:?usage: board_menu.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/guildhouse.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
dial_orviad_by_default

start_quil "$work/data"
wait_for "Main sections:"
add_guildhouse 615 "PC Programmers" PCPROGRA

tmux_ send-keys -t e2e a
wait_for "GuildHouse menu - PC Programmers (Bulletin Board section)"
tmux_ send-keys -t e2e M
wait_for "This operation must be preceded by"
tmux_ send-keys -t e2e Space
wait_for "Check for new messages"
tmux_ send-keys -t e2e C
wait_for "(Bulletin Board section)" gone 30
wait_for "(Bulletin Board section)" present 180
# The check's result waits: the mark in front of M.
screen_ | grep -qF "» M Mark topics found by C" || fail "no mark in front of M after the check"

tmux_ send-keys -t e2e M
wait_for "Topic name"
wait_for "Category 1"
# The first topic read new, the second ignored for ever.
tmux_ send-keys -t e2e N P
wait_for "IGN PER"
tmux_ send-keys -t e2e Escape
wait_for "(Bulletin Board section)"
screen_ | grep -qF "♦ Download marked topics" || fail "the marked topics are not marked in the menu"
[ -f "$work/data/PCPROGRA.TMK" ] || fail "no topic mark file"
# Record 2 (bytes 22..43) holds the first topic's mark text from byte 28, record 3 from byte 50.
[ "$(dd if="$work/data/PCPROGRA.TMK" bs=1 skip=28 count=3 2>/dev/null)" = NEW ] ||
  fail "the first topic is not marked NEW"
[ "$(dd if="$work/data/PCPROGRA.TMK" bs=1 skip=50 count=7 2>/dev/null)" = "IGN PER" ] ||
  fail "the second topic is not marked IGN PER"

tmux_ send-keys -t e2e Escape
wait_for "Main sections:"
screen_ | grep -qF "»A PC Programmers" || fail "the GuildHouse is not marked in the main menu"

# The next call carries the marks out: the topic marked NEW comes down, and the reader shows it.
tmux_ send-keys -t e2e a
wait_for "(Bulletin Board section)"
tmux_ send-keys -t e2e O
wait_for "(Bulletin Board section)" gone 30
wait_for "(Bulletin Board section)" present 180
[ -f "$work/data/PCPROGRA.TMK" ] && fail "the topic mark file is still there after the call"
screen_ | grep -qF "♦ Download marked topics" && fail "the topics are still marked after the call"
screen_ | grep -qF "» R Read and reply to messages" || fail "no new messages after the call"
tmux_ send-keys -t e2e R
wait_for "message 1 of"
tmux_ send-keys -t e2e Escape
wait_for "(Bulletin Board section)"
tmux_ send-keys -t e2e Escape
wait_for "Main sections:"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0" present 30
echo "PASS"
