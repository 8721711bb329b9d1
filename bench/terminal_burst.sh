#!/usr/bin/env bash
# Terminal mode under unpaced output: a burst of text from a TCP peer on a tcp: cable (nothing
# paces it), shown by quil's terminal mode, against a plain client (socat) in the same kind of
# terminal (a tmux pane of 80 x 25). Prints, for each, the seconds from the key that starts the
# burst to its last line on the screen, and the processor seconds the program spent on it.
#
# Usage: bench/terminal_burst.sh BUILD_DIR [KILOBYTES]   (1024 by default)
set -u
build_dir=$(cd "${1:?usage: terminal_burst.sh BUILD_DIR [KILOBYTES]}" && pwd)
kilobytes=${2:-1024}
source "$(dirname "$0")/../tests/e2e/lib/tmux.bash"

# The peer: on the first byte it says READY, on the next it sends the burst and BURST-END.
cat >"$work/peer.py" <<'EOF'
import socket, sys
kilobytes = int(sys.argv[1])
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)
line = b"The quick brown fox jumps over the lazy dog, line after line of it.  0123456789\r\n"
burst = line * (kilobytes * 1024 // len(line)) + b"BURST-END\r\n"
while True:
    peer, _ = listener.accept()
    peer.recv(1)
    peer.sendall(b"READY\r\n")
    peer.recv(1)
    peer.sendall(burst)
    try:
        while peer.recv(4096):
            pass
    except OSError:
        pass
    peer.close()
EOF
python3 "$work/peer.py" "$kilobytes" >"$work/port" &
cleanup_pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || fail "the peer did not start"

now() { date +%s.%N; }
# Processor seconds (user + system) of a process so far.
cpu_of() { awk '{ printf "%.2f", ($14 + $15) / 100 }' "/proc/$1/stat"; }

# With the program connected and READY shown: the burst, timed to its end on the screen.
time_burst() {
  local label=$1 pid start cpu_before
  wait_for "READY" present 20
  pid=$(program_pid)
  cpu_before=$(cpu_of "$pid")
  start=$(now)
  tmux_ send-keys -t e2e g
  for _ in $(seq 6000); do
    screen_ | grep -qF BURST-END && break
    sleep 0.005
  done
  screen_ | grep -qF BURST-END || fail "the burst did not end on the screen"
  printf '%-24s %6.3f s on the screen, %5.2f s of processor time\n' "$label" \
    "$(awk "BEGIN { print $(now) - $start }")" "$(awk "BEGIN { print $(cpu_of "$pid") - $cpu_before }")"
}

# The plain client.
start_in "$work" "socat -,raw,echo=0 TCP:127.0.0.1:$port"
sleep 0.5
tmux_ send-keys -t e2e x
time_burst "socat (plain client)"

# quil's terminal mode on COM1 = tcp:; the first key raises DTR, which connects the cable.
mkdir -p "$work/data"
export QUILLON_COM1="tcp:127.0.0.1:$port"
start_quil "$work/data"
wait_for "Main sections:"
tmux_ send-keys -t e2e F4
wait_for "Terminal options:"
tmux_ send-keys -t e2e T
wait_for "Terminal mode"
tmux_ send-keys -t e2e x
time_burst "quil terminal mode"
