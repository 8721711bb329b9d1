# Helpers of the end-to-end tests: a program in a tmux session of its own, 80 x 25, and a scratch
# directory $work. Source after setting build_dir; call start_quil with the working directory.
# At exit the tmux server, the processes listed in cleanup_pids and $work go.
quil="$build_dir/quil"
work=$(mktemp -d)
cleanup_pids=()
cleanup() {
  tmux_ kill-server 2>/dev/null
  [ ${#cleanup_pids[@]} -gt 0 ] && kill "${cleanup_pids[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
socket="quillon-e2e-$(basename "$0" .sh)-$$"
tmux_() { tmux -L "$socket" "$@"; }
screen_() { tmux_ capture-pane -p -t e2e 2>/dev/null; }
colours_() { tmux_ capture-pane -p -e -t e2e 2>/dev/null; }  # with the colour sequences

fail() {
  echo "FAIL: $1"
  echo "--- screen:"
  screen_
  exit 1
}

# Waits up to 10 seconds (or the seconds given third) for the text to appear on the screen (or,
# with "gone", to leave it).
wait_for() {
  local text=$1 want=${2:-present} seconds=${3:-10}
  for _ in $(seq $((seconds * 10))); do
    if screen_ | grep -qF -- "$text"; then
      [ "$want" = present ] && return 0
    else
      [ "$want" = gone ] && return 0
    fi
    sleep 0.1
  done
  fail "waited for \"$text\" to be $want"
}

# Starts a command line in the directory, in a fresh session of 80 columns and $rows rows (25
# unless set), under the terminal type given third (xterm-256color by default); when it ends the
# pane shows "QUIL-ENDED" and its exit code.
start_in() {
  tmux_ kill-server 2>/dev/null
  # A server that is still going away after kill-server can refuse the new session: try again.
  for _ in 1 2 3 4 5; do
    tmux_ -f /dev/null new-session -d -s e2e -x 80 -y "${rows:-25}" -c "$1" \
      "env TERM=${3:-xterm-256color} $2; echo QUIL-ENDED \$?; sleep 30" 2>/dev/null && return 0
    sleep 0.3
  done
  fail "tmux did not start a session"
}

# The process id of the program the pane runs (the child of the pane's shell).
program_pid() {
  pgrep -P "$(tmux_ display -p -t e2e '#{pane_pid}')" | head -n 1
}

# Starts quil in the directory, under the terminal type given second.
start_quil() {
  [ -x "$quil" ] || fail "no quil in $build_dir"
  start_in "$1" "'$quil'" "${2:-}"
}
