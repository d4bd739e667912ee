#!/usr/bin/env bash
# terminal_printer_test.sh — an ending signal ends the full-screen program
# also while it waits for a printer command that does not read: SIGTERM,
# SIGINT and SIGHUP, each with its exit code, the terminal restored, long
# before the command (sleep 31) would have ended by itself. How soon it
# ends is shown, not judged: that depends on the machine.
set -euo pipefail
vorlix=${1:?usage: terminal_printer_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

wrap_vorlix stuck-printer "export VORLIX_PRINTER='|sleep 31'"
now_ms() { date +%s%3N; }
for signal in TERM INT HUP; do
    start 80 24 tmux-256color
    wait_row 4 "[d]"
    keys C-p
    wait_for "Druckerecho an"
    pid=$(vorlix_pid)
    send_text "1+1"
    keys Enter  # the confirmed line goes to the printer: the command starts
    for i in $(seq 1 400); do
        pgrep -P "$pid" >/dev/null && break
        sleep 0.01
    done
    pgrep -P "$pid" >/dev/null || fail "no printer command started"
    started=$(now_ms)
    kill -"$signal" "$pid"
    while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - started)) -lt 20000 ]; do sleep 0.01; done
    took=$(($(now_ms) - started))
    # A hang bound only: well below the printer command's 31 seconds.
    [ "$took" -lt 20000 ] || fail "SIG$signal took $took ms to end the program"
    wait_exit
    code=$(cat "$work/rc")
    [ "$code" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit code $code"
    cmp -s "$work/stty.before" "$work/stty.after" || fail "SIG$signal: terminal modes changed"
    echo "SIG$signal ended the program in $took ms"
done
echo "PASS"
