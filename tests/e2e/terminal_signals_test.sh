#!/usr/bin/env bash
# terminal_signals_test.sh — every signal whose default ends the process
# (SIGTERM, SIGUSR1, SIGXCPU, SIGPIPE, the real-time signals, ...) ends the
# full-screen program and the line mode in order: exit code 128 + the
# signal, the terminal's modes as before, off the alternate screen. A
# CPU-time limit stops a long computation the same way, and in line mode
# a reader of standard output that goes away (SIGPIPE) leaves the
# terminal's settings as they were.
set -euo pipefail
vorlix=${1:?usage: terminal_signals_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"
# Every signal at its default, whatever the test runner ignores.
pane_env=--default-signal

restored() {  # $1: the expected exit code; $2: what was done
    wait_exit
    [ "$(cat "$work/rc")" = "$1" ] || fail "$2: exit code $(cat "$work/rc"), expected $1"
    [ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "$2: still on the alternate screen"
    cmp -s "$work/stty.before" "$work/stty.after" ||
        fail "$2: terminal modes changed: $(diff "$work/stty.before" "$work/stty.after" || true)"
}

# The ending signals by name (INT, TERM and HUP in terminal_restore_test),
# and real-time ones by number.
ending="TRAP USR1 USR2 PIPE ALRM STKFLT XCPU VTALRM PROF IO PWR SYS"
ending+=" $(kill -l RTMIN) $(($(kill -l RTMIN) + 1)) $(($(kill -l RTMAX) - 1)) $(kill -l RTMAX)"
number() { case $1 in [0-9]*) echo "$1" ;; *) kill -l "$1" ;; esac; }

for sig in $ending; do
    start 80 24 tmux-256color
    wait_row 4 "[d]"
    send_text "12"
    wait_row 4 "[d] 12"
    kill -s "$sig" "$(vorlix_pid)"
    restored $((128 + $(number "$sig"))) "full screen, SIG$sig at a wait"
done

# The line mode: the same signals at a wait (SIGINT is its Ctrl-C).
for sig in TERM HUP $ending; do
    start 80 24 dumb
    wait_for "[d]"
    kill -s "$sig" "$(vorlix_pid)"
    restored $((128 + $(number "$sig"))) "line mode, SIG$sig at a wait"
done

# A computation that lasts: SIGUSR1 stops it, and a CPU-time limit sends
# SIGXCPU, in both frontends.
expect='^ *0\.00872'
if works '$SIN(0,1)'; then
    for term in tmux-256color dumb; do
        start 80 24 "$term" '\i=60000' 'F(X)=$SIN(0,X)'
        wait_for "[d]"
        mark_work
        send_text '$F(0,1)'
        keys Enter
        until_true computing || fail "TERM=$term: the computation did not start"
        alive || fail "the long computation ended by itself"
        kill -s USR1 "$(vorlix_pid)"
        restored 138 "TERM=$term, SIGUSR1 while computing"
    done
    # ulimit -S -t 1: one second of processor time, then SIGXCPU.
    for term in tmux-256color dumb; do
        rm -f "$work/rc"
        new_server
        tm new-session -d -x 80 -y 24 -c "$work" \
            "stty -g > stty.before; (ulimit -S -t 1; exec env --default-signal TERM=$term $vorlix '\\i=60000' 'F(X)=\$SIN(0,X)'); echo \$? > rc.tmp; stty -g > stty.after; mv rc.tmp rc; sleep 300"
        wait_for "[d]"
        send_text '$F(0,1)'
        keys Enter
        UNTIL_SECONDS=60 restored 152 "TERM=$term, ulimit -t while computing"
    done
else
    echo "SKIP: no integral that computes for long yet"
fi

# Line mode into a pipe whose reader goes away: SIGPIPE (exit 141), and
# Ctrl-Z and Ctrl-\ work again in the shell afterwards.
rm -f "$work/rc"
new_server
tm new-session -d -x 80 -y 24 -c "$work" \
    "stty -a > stty.before; dash -c '{ env --default-signal $vorlix; echo \$? > rc.tmp; } | head -c 20 >/dev/null'; stty -a > stty.after; mv rc.tmp rc; sleep 300"
# A line every fifth of a second until the program has ended (a line typed
# before it reads the terminal may be lost; the next one is not).
for _ in $(seq 1 100); do
    [ -s "$work/rc" ] && break
    send_text "1+1"
    keys Enter
    sleep 0.2
done
restored 141 "line mode into head -c 20"
echo "PASS"
