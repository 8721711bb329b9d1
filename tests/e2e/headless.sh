#!/bin/bash
# A user script run from the command line without a terminal, as cron runs it: the built-in
# modem calls orviad (listening on TCP); no screen is drawn; the on-line window's text goes to
# QUILLON.LOG, the summary to standard output; the exit status tells how it went, and the call
# is recorded in BILLING.TXT. A second run while the directory is locked ends at once.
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
echo "PASS"
