#!/bin/bash
# quil in a real terminal: a GuildHouse added with F6 appears on the main menu, QUILLON.CFG is
# written for its owner only, and the GuildHouse is there again on the next run.
set -u
build_dir=$(cd "${1:?usage: guildhouse_setup.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/guildhouse.bash"

start_quil "$work"
wait_for "Main sections:"
add_guildhouse 615 "Writers Guild" WRITERSG
wait_for "A Writers Guild"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
[ "$(stat -c %a "$work/QUILLON.CFG")" = 600 ] || fail "QUILLON.CFG is not for its owner only"

start_quil "$work"
wait_for "Main sections:"
wait_for "A Writers Guild"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
echo "PASS"
