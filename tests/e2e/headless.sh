#!/bin/bash
# A user script run from the command line without a terminal, as cron runs it: the built-in
# modem calls orviad (listening on TCP); no screen is drawn; the on-line window's text goes to
# QUILLON.LOG, the summary to standard output; the exit status tells how it went, and the call
# is recorded in BILLING.TXT. A second run while the directory is locked ends at once. Then
# automatic pass 1 the same way, over a GuildHouse set up in the program's own screens.
set -u
build_dir=$(cd "${1:?usage: headless.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/orviad.bash"

start_orviad
dial_orviad_by_default
data="$work/data"
cp "$(dirname "$0")/../../scripts/demo/SCRIPT.TXT" "$data/SCRIPT.TXT"
cd "$data" || fail "no data directory"

# No terminal at all: standard input, output and error are files, and no controlling terminal.
setsid "$quil" --script 6 </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/out" "$work/err")"
grep -qx "User script 6 (All of it in one call): done, logged off (see QUILLON.LOG)" \
  "$work/out" || fail "the summary: $(cat "$work/out")"
grep -q "Welcome to the Orvia File Transfer Area." WELCOME.TXT ||
  fail "the downloaded file lacks its text"
for text in "--- Quillon, script 6," "Orvia Information Service" "The GuildHouse is in GUILD.TXT." \
  "User script 6 (All of it in one call): done, logged off"; do
  grep -qF -- "$text" QUILLON.LOG || fail "the log lacks \"$text\": $(cat QUILLON.LOG)"
done
if grep -q $'\e' QUILLON.LOG "$work/out"; then fail "a screen was drawn"; fi
[ "$(wc -l <BILLING.TXT)" = 2 ] || fail "the call was not recorded: $(cat BILLING.TXT)"

# The directory is in use: the run ends with status 5 and changes nothing.
flock -n QUILLON.LCK setsid "$quil" --script 5 </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 5 ] || fail "a locked directory gave status $status"
grep -q "already running in this directory" "$work/err" || fail "no message: $(cat "$work/err")"
[ "$(wc -l <BILLING.TXT)" = 2 ] || fail "the locked run called"

# A bad command line.
setsid "$quil" --script 12 </dev/null >"$work/out" 2>"$work/err"
[ $? = 1 ] || fail "a bad script number was taken"

# A GuildHouse whose pass-1 letter checks for new messages, added on the GuildHouse setup screens.
start_quil "$data"
wait_for "Main sections:"
tmux_ send-keys -t e2e F6
wait_for "GuildHouse Configuration menu"
tmux_ send-keys -t e2e A
wait_for "GuildHouse editing window"
tmux_ send-keys -t e2e 615 Enter
tmux_ send-keys -t e2e "PC Programmers" Enter C Enter
wait_for "Quillon work files: PCPROGRA"
tmux_ send-keys -t e2e Escape
wait_for "A PC Programmers"
tmux_ send-keys -t e2e Escape
wait_for "Main sections:"
tmux_ send-keys -t e2e C-q
wait_for "QUIL-ENDED 0"

setsid "$quil" --pass 1 </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || fail "pass 1: exit status $status: $(cat "$work/out" "$work/err")"
grep -qx "OV Mail: 0 letters sent, [0-9]* letters\? received" "$work/out" ||
  fail "no mail line: $(cat "$work/out")"
grep -qx "PC Programmers: 0 new messages, 0 items sent, 0 files downloaded" "$work/out" ||
  fail "no GuildHouse line: $(cat "$work/out")"
grep -qx "Automatic pass 1: done, logged off (see QUILLON.LOG)" "$work/out" ||
  fail "the pass's outcome: $(cat "$work/out")"
for text in "--- Quillon, pass 1," "Topics with new messages" "PC Programmers: 0 new messages" \
  "Automatic pass 1: done, logged off"; do
  grep -qF -- "$text" QUILLON.LOG || fail "the log lacks \"$text\": $(tail -n 40 QUILLON.LOG)"
done
[ -s PCPROGRA.TMK ] || fail "the check made no topic marks"
[ "$(wc -l <BILLING.TXT)" = 3 ] || fail "the pass's call was not recorded: $(cat BILLING.TXT)"
echo "PASS"
