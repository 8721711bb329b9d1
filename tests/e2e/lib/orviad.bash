# orviad beside the end-to-end tests: a service on a free TCP port of 127.0.0.1, with its
# database and log in $work/service and the program's data directory $work/data. Source after
# tmux.bash and after setting build_dir and work; the trap cleans both up.
orviad_pid=
cleanup() {
  tmux_ kill-server 2>/dev/null
  [ -n "$orviad_pid" ] && kill "$orviad_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Starts orviad with the options given (for example --modem) and sets orviad_port.
start_orviad() {
  mkdir -p "$work/service" "$work/data"
  "$build_dir/orviad" --listen 127.0.0.1:0 "$@" --db "$work/service/orviad.db" \
    >"$work/service/log" 2>&1 &
  orviad_pid=$!
  orviad_port=
  for _ in $(seq 100); do
    orviad_port=$(sed -n '1s/^orviad: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/service/log")
    [ -n "$orviad_port" ] && return 0
    sleep 0.1
  done
  fail "orviad did not start: $(cat "$work/service/log")"
}
