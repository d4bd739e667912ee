#!/usr/bin/env bash
# terminal_bench.sh — how fast the terminal frontend answers keys.
#
#   bash bench/terminal_bench.sh [path-to-vorlix] [keys]
#
# Runs the calculator in a private tmux server (80 × 24) and measures
#  1. throughput: the time from sending `keys` keys (default 10,000) into
#     the line editor until the screen shows the effect of the last one;
#     the keys are blocks of "123456789" + Ctrl-Y (clear line), like a key
#     held down, then "ENDE";
#  2. latency: for 50 single keys, the time until each one is on the
#     screen (this includes tmux's own capture, a few milliseconds).
# A timing, never a test: it prints and exits 0.
set -euo pipefail

vorlix=$(realpath "${1:-build/vorlix}")
keys=${2:-10000}
socket="vorlix-bench-$$"
tm() { timeout 20 tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT

now() { date +%s.%N; }
screen() { tm capture-pane -p; }
# Polls the screen until it contains the fixed text $1 (at most $2 seconds).
wait_for() {
    local deadline=$(( $(date +%s) + ${2:-30} ))
    until screen | grep -qF -- "$1"; do
        [ "$(date +%s)" -lt "$deadline" ] || { echo "timeout waiting for: $1" >&2; screen >&2; exit 1; }
    done
}

tm new-session -d -x 80 -y 24 "$vorlix"
wait_for "[d]" 10

# ---- throughput ----------------------------------------------------------------
clear_line=$(printf '\x19')
block="123456789$clear_line"
blocks=$(( (keys - 4) / 10 ))
chunk=""
for _ in $(seq 1 100); do chunk+="$block"; done  # 1000 keys
start=$(now)
sent=0
while [ $((sent + 100)) -le "$blocks" ]; do
    tm send-keys -l "$chunk"
    sent=$((sent + 100))
done
rest=""
for _ in $(seq 1 $((blocks - sent))); do rest+="$block"; done
tm send-keys -l "${rest}ENDE"
wait_for "│[d] ENDE " 60
end=$(now)
total=$((blocks * 10 + 4))
awk -v s="$start" -v e="$end" -v n="$total" 'BEGIN {
    t = e - s; printf "throughput: %d keys in %.3f s, %.0f keys/s, %.1f µs per key\n", n, t, n / t, t / n * 1e6 }'

# ---- latency -------------------------------------------------------------------
# 50 keys one after the other, each awaited on the screen before the next;
# the same against a shell loop that prints each key it reads gives what
# tmux and its capture cost by themselves.
latency() {  # $1 $2: keys sent by turns; $3 $4: the screen after each
    local t0 t1
    t0=$(now)
    for i in $(seq 1 25); do
        tm send-keys "$1"
        wait_for "$3" 10
        tm send-keys "$2"
        wait_for "$4" 10
    done
    t1=$(now)
    awk -v s="$t0" -v e="$t1" 'BEGIN { printf "%.1f", (e - s) / 50 * 1000 }'
}
tm send-keys -l "$clear_line"
wait_for "│[d]                                     │" 10
ours=$(latency x BSpace "│[d] x      " "│[d]        ")
tm send-keys -l "${clear_line}e"
tm send-keys Enter
tm kill-server 2>/dev/null || true  # ended with the calculator
echo_loop=$(mktemp)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "$echo_loop"' EXIT
printf '%s\n' 'while IFS= read -rsn1 c; do printf "\r<%s>" "$c"; done' > "$echo_loop"
tm new-session -d -x 80 -y 24 "bash $echo_loop"
sleep 0.3
base=$(latency x y "<x>" "<y>")
echo "latency: $ours ms per key on average (50 keys; a shell loop in the same place: $base ms)"
