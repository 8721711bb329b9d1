#!/bin/bash
# A call from the Terminal menu in a real terminal: quil dials orviad (listening on TCP) through
# the built-in modem, logs on with G, goes to the File Transfer Area in terminal mode, downloads
# a file by XMODEM with 1K blocks (F), uploads one (I), logs off with L and records the call in
# the billing file.
set -u
build_dir=$(cd "${1:?usage: terminal.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
dial_orviad_by_default

start_quil "$work/data"
log_on_from_terminal_menu

tmux_ send-keys -t e2e M88 Enter
wait_for "P 88?" present 30
tmux_ send-keys -t e2e "DOW WELCOME.TXT" Enter
wait_for "Protocol (Q to quit)?" present 30
tmux_ send-keys -t e2e 2 Enter
wait_for "File is ready." present 30
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"
tmux_ send-keys -t e2e F
wait_for "File name"
tmux_ send-keys -t e2e WELCOME.TXT Enter
# One 1K block at 1200 bits per second, with the progress window on the screen meanwhile; the
# menu returns when the transfer has ended.
wait_for "Downloading WELCOME.TXT"
wait_for "Terminal options:" present 60
[ "$(stat -c %s "$work/data/WELCOME.TXT" 2>/dev/null)" = 1024 ] ||
  fail "the download did not give one 1K block"
grep -q "Welcome to the Orvia File Transfer Area." "$work/data/WELCOME.TXT" ||
  fail "the downloaded file lacks its text"

# An upload: the service's command in terminal mode, then I from the menu.
printf 'Notes for the file area\r\n' >"$work/data/NOTES.TXT"
tmux_ send-keys -t e2e T
wait_for "Terminal mode"
tmux_ send-keys -t e2e "UPL NOTES.TXT" Enter
wait_for "READY FOR INPUT" present 30
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"
tmux_ send-keys -t e2e I
wait_for "File name"
tmux_ send-keys -t e2e NOTES.TXT Enter
wait_for "Uploading NOTES.TXT"
wait_for "Terminal options:" present 60
tmux_ send-keys -t e2e T
wait_for "NOTES.TXT received, 1024 bytes." present 30
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"

tmux_ send-keys -t e2e L
wait_for "Terminal options:" present 30
for _ in $(seq 100); do
  [ -s "$work/data/BILLING.TXT" ] && break
  sleep 0.1
done
[ "$(wc -l <"$work/data/BILLING.TXT")" -ge 2 ] || fail "no billing record after the log-off"

tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0" present 20
echo "PASS"
