# orviad beside the end-to-end tests: a service on a free TCP port of 127.0.0.1, with its
# database and log in $work/service and the program's data directory $work/data. Source after
# tmux.bash.

# Starts orviad with the options given (for example --modem) and sets orviad_port.
start_orviad() {
  mkdir -p "$work/service" "$work/data"
  "$build_dir/orviad" --listen 127.0.0.1:0 "$@" --db "$work/service/orviad.db" \
    >"$work/service/log" 2>&1 &
  cleanup_pids+=($!)
  orviad_port=
  for _ in $(seq 100); do
    orviad_port=$(sed -n '1s/^orviad: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/service/log")
    [ -n "$orviad_port" ] && return 0
    sleep 0.1
  done
  fail "orviad did not start: $(cat "$work/service/log")"
}

# Points the built-in modem's default number 5551212 at the running orviad.
dial_orviad_by_default() {
  echo "5551212  127.0.0.1:$orviad_port" >"$work/phonebook"
  export QUILLON_PHONEBOOK="$work/phonebook"
}

# From the main menu: F4, then G dials and logs on; waits for terminal mode at the first page.
# Dialling, the modem's handshake and the log-on at 1200 bits per second take their time.
log_on_from_terminal_menu() {
  wait_for "Main sections:"
  tmux_ send-keys -t e2e F4
  wait_for "Terminal options:"
  tmux_ send-keys -t e2e G
  wait_for "Terminal mode" present 60
  # The log-on's page prompt; when the log-on announced letters, terminal mode reads them first
  # and stays at the mail page: its prompt, once the reading has ended, as the last line.
  local last
  for _ in $(seq 600); do
    last=$(screen_ | grep -v '^ *$' | grep -v 'Terminal mode$' | tail -n 1)
    [ "$last" = "P 1?" ] || [ "$last" = "P 200?" ] && return 0
    sleep 0.1
  done
  fail "waited for the page prompt"
}
