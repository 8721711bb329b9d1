#!/bin/bash
# The example scripts of the demo directory in a real terminal: F7 lists them in the Script
# menu; 6 on the main menu runs them against orviad (listening on TCP) through the built-in
# modem: it captures a GuildHouse's page, downloads a file by XMODEM, logs off, and the main
# menu comes back.
set -u
build_dir=$(cd "${1:?usage: scripts.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
dial_orviad_by_default
cp "$(dirname "$0")/../../scripts/demo/SCRIPT.TXT" "$work/data/SCRIPT.TXT"

start_quil "$work/data"
wait_for "3 Capture a GuildHouse"
tmux_ send-keys -t e2e F7
wait_for "Editing options:"
wait_for "7 Go to a page you name"
tmux_ send-keys -t e2e Escape
wait_for "Main sections:"

tmux_ send-keys -t e2e 6
wait_for "User script"
wait_for "Main sections:" present 120
grep -q "Welcome " "$work/data/GUILD.TXT" || fail "GUILD.TXT lacks the GuildHouse's welcome"
grep -q "Welcome to the Orvia File Transfer Area." "$work/data/WELCOME.TXT" ||
  fail "the downloaded file lacks its text"
for _ in $(seq 100); do
  [ -s "$work/data/BILLING.TXT" ] && break
  sleep 0.1
done
[ -s "$work/data/BILLING.TXT" ] || fail "the call was not recorded"

tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
echo "PASS"
