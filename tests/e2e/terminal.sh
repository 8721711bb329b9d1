#!/bin/bash
# A call from the Terminal menu in a real terminal, started as the README's run command starts
# it, through the launcher: quil dials orviad (listening on TCP) through the built-in modem, logs
# on with G, goes to the File Transfer Area in terminal mode, downloads a file by XMODEM with 1K
# blocks (F) following the README's first call word for word, uploads one (I), logs off with L
# and records the call in the billing file. After a visit to the shell, the exit reminder of the
# downloads (the file of the mail read at the log-on too, newest first) stands whole on the lines
# after the shell's.
set -u
build_dir=$(cd "${1:?usage: terminal.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

# The README's first call: the keys it names, and the lines it has the user type in terminal
# mode, which this test types as they stand there.
readme="$(dirname "$0")/../../README.md"
first_call=$(sed -n '/^A first call:/,/^$/p' "$readme" | tr '\n' ' ' | tr -s ' ')
for words in "F4 opens the Terminal menu; G dials" "type \`M88\`" "then \`DOW WELCOME.TXT\`" \
  "protocol question \`2\`" "press Esc for the Terminal menu, F to receive" \
  "Enter to take the file name the service announced"; do
  grep -qF -- "$words" <<<"$first_call" || fail "the README's first call no longer says: $words"
done
mapfile -t typed < <(grep -o '`[^`]*`' <<<"$first_call" | tr -d '`')

start_orviad
dial_orviad_by_default

[ -x "$build_dir/quillon" ] || fail "no quillon in $build_dir"
start_in "$work/data" "SHELL=/bin/sh '$build_dir/quillon'"
wait_for "Press any key" # the phone number is still the default one
tmux_ send-keys -t e2e x
log_on_from_terminal_menu

tmux_ send-keys -t e2e "${typed[0]}" Enter
wait_for "P 88?" present 30
tmux_ send-keys -t e2e "${typed[1]}" Enter
wait_for "Protocol (Q to quit)?" present 30
tmux_ send-keys -t e2e "${typed[2]}" Enter
# The whole announcement, its "File is ready." on the line after the blocks (the mail read at the
# log-on left one of its own on the screen).
for _ in $(seq 300); do
  screen_ | grep -A1 -F "Blocks of 1024 bytes" | grep -qF "File is ready." && break
  sleep 0.1
done
tmux_ send-keys -t e2e Escape
wait_for "Terminal options:"
tmux_ send-keys -t e2e F
wait_for "File name: WELCOME.TXT"
tmux_ send-keys -t e2e Enter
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

tmux_ send-keys -t e2e M-F10
wait_for 'Type "EXIT" to return to Quillon'
tmux_ send-keys -t e2e "echo SHELL-WAS-HERE" Enter
wait_for "SHELL-WAS-HERE"
tmux_ send-keys -t e2e "exit" Enter
wait_for "Terminal options:"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0" present 20
screen_ | grep -A3 -F "A reminder - the following files were downloaded:" |
  tr '\n' '|' | grep -qF "|  WELCOME.TXT|  UARTNOTE.TXT|QUIL-ENDED 0|" ||
  fail "the exit reminder does not stand whole after the shell's lines"
echo "PASS"
