#!/bin/bash
# quil in a real terminal: F5 opens the setup; a phone number typed on the configuration page and
# the banner's colour changed on the colour page are there at once, QUILLON.CFG is written for
# its owner only when the program ends, and both are there again on the next run. Under the
# monochrome adapter the colour page steps through the monochrome attributes.
set -u
build_dir=$(cd "${1:?usage: setup.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"

# The banner line with its colour sequences, up to the title (the clock after it changes).
banner_() { colours_ | head -1 | grep -o '.*Quillon 1\.01'; }
reverse_video() { banner_ | grep -qE '\[(5;)?7m'; }

start_quil "$work"
wait_for "Main sections:"
default=$(banner_)
tmux_ send-keys -t e2e F5
wait_for "Orvia/Modem/Options Configuration menu"
wait_for "Phone number: 5551212"
wait_for "Password: ********"
tmux_ send-keys -t e2e 5550199 PgDn
wait_for " Sample menu "
tmux_ send-keys -t e2e Right Escape  # the banner: white on red becomes dark grey on red
wait_for "Main sections:"
changed=$(banner_)
[ "$changed" != "$default" ] || fail "the banner kept its colour"
echo "$changed" | grep -q '\[90m' || fail "the banner is not dark grey: $changed"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
[ "$(stat -c %a "$work/QUILLON.CFG")" = 600 ] || fail "QUILLON.CFG is not for its owner only"
grep -q 5550199 "$work/QUILLON.CFG" || fail "the phone number is not in QUILLON.CFG"

start_quil "$work"
wait_for "Main sections:"
[ "$(banner_)" = "$changed" ] || fail "the banner's colour was not kept"
tmux_ send-keys -t e2e F5
wait_for "Phone number: 5550199"
tmux_ send-keys -t e2e Escape
wait_for "Main sections:"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"

start_in "$work" "env QUILLON_VIDEO=mono '$quil'"
wait_for "Main sections:"
reverse_video || fail "the monochrome banner is not in reverse video"
tmux_ send-keys -t e2e F5
wait_for "Orvia/Modem/Options Configuration menu"
tmux_ send-keys -t e2e PgDn
wait_for "Change attribute"
tmux_ send-keys -t e2e Right Escape  # reverse video becomes normal
wait_for "Main sections:"
reverse_video && fail "the monochrome banner is still in reverse video"
tmux_ send-keys -t e2e M-F9
wait_for "QUIL-ENDED 0"
echo "PASS"
