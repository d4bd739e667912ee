#!/usr/bin/env bash
# terminal_restore_test.sh — the terminal comes back whole on every way
# out: SIGTERM, SIGHUP and SIGINT sent from outside (exit code 128 + the
# signal, also in the middle of a computation), a crash, the terminal
# closing under the program; a resize re-draws, and a window too small for
# the frame asks to be enlarged until it is, keeping the keys typed
# meanwhile until the screen shows again. After E exactly one last screen
# stays, also on terminals without an alternate screen, and without its
# frame where the frame would wrap.
set -euo pipefail
vorlix=${1:?usage: terminal_restore_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

restored() {  # $1: a pattern of the expected exit code
    wait_exit
    # shellcheck disable=SC2053
    [[ "$(cat "$work/rc")" == $1 ]] || fail "exit code $(cat "$work/rc"), expected $1"
    [ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
    cmp -s "$work/stty.before" "$work/stty.after" ||
        fail "terminal modes changed: $(diff "$work/stty.before" "$work/stty.after" || true)"
    # Only the program's own end leaves the last screen behind.
    lacks "│[d]" || fail "a picture of the screen after a signal"
}

for sig in TERM HUP INT; do
    start 80 24 tmux-256color
    wait_row 4 "[d]"
    send_text "12"
    wait_row 4 "[d] 12"
    kill -s "$sig" "$(vorlix_pid)"
    restored $((128 + $(kill -l "$sig")))
done

# Busy computing when the signal comes: the work stops, the terminal is
# restored and the program ends with 128 + the signal. The nested integral
# takes hours; the signal comes once the status shows it under way.
expect='^ *0\.04166'
if works 'H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' '$F(0,1)'; then
    start 80 24 tmux-256color 'H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' 'K(X)=$F(0,X)' '\i=1000'
    wait_row 4 "[d]"
    send_text '$K(0,1)'
    keys Enter
    wait_for "Abbruch: Strg-C"  # shown only while work is under way
    kill -s TERM "$(vorlix_pid)"
    restored 143
else
    echo "SKIP: no nested integral yet"
fi

# A crash restores the terminal and still dies of its signal (139), or of
# the sanitizer's abort (134) when it runs under one.
start 80 24 xterm-256color
wait_row 4 "[d]"
kill -s SEGV "$(vorlix_pid)"
restored "13[49]"

# The terminal closing: its hang-up ends the program.
start 80 24 tmux-256color
wait_row 4 "[d]"
pid=$(vorlix_pid)
tm kill-server
until_true eval '! kill -0 "$pid" 2>/dev/null' || fail "vorlix still runs without its terminal"
# (the same with SIGHUP ignored, as under nohup: seen as the end of input)
rm -f "$work/pid"
new_server
tm new-session -d -x 80 -y 24 -c "$work" \
    "trap '' HUP; sh -c 'echo \$\$ > pid; exec env TERM=tmux-256color $vorlix'; sleep 300"
until_true test -s "$work/pid" || fail "vorlix did not start"
wait_row 4 "[d]"
pid=$(vorlix_pid)
tm kill-server
until_true eval '! kill -0 "$pid" 2>/dev/null' || fail "vorlix still runs without its terminal"

# Resizing re-draws; too small asks to be enlarged, and recovers.
start 80 24 tmux-256color
wait_row 4 "[d]"
send_text "7*6"
wait_row 4 "[d] 7*6"
tm resize-window -x 30 -y 8
wait_for "Fenster zu klein –"
wait_for "bitte vergrößern"
lacks "│[d]" || fail "the screen in a window too small for it"
send_text "+1"  # dropped: nothing acts while the screen cannot be seen
wait_for "verworfen"
tm resize-window -x 41 -y 24
wait_for "Fenster zu klein – bitte vergrößern"
wait_for "Tasten gelten erst danach"
lacks "Strg-C" || fail "the notice promises Ctrl-C at an idle prompt"
tm resize-window -x 41 -y 9
wait_for "Tasten gelten erst danach"
lacks "Strg-C" || fail "the notice promises Ctrl-C at an idle prompt"
tm resize-window -x 42 -y 10
wait_row 4 "[d] 7*6"
send_text "+1"
screen | sed -n 1p | grep -Fxq "┌────────────────────────────────────────┐" ||
    fail "the frame is not at the top of a 42 × 10 window"
tm resize-window -x 100 -y 30
until_true eval 'screen | sed -n 10p | grep -Fxq "                             ┌────────────────────────────────────────┐"' ||
    fail "the frame is not centred after growing"
wait_row 4 "[d] 7*6+1"
[ "$(tm display -p '#{cursor_x},#{cursor_y}')" = "39,13" ] ||
    fail "cursor at $(tm display -p '#{cursor_x},#{cursor_y}') after the resize"
keys C-y
send_text e
keys Enter
restored_after_e() {
    wait_exit
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
    cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes changed"
}
restored_after_e

# Keys typed while the window is too small are dropped: the screen is as
# it was when it grows, and only a key typed then acts.
start 80 24 tmux-256color
wait_row 4 "[d]"
tm resize-window -x 30 -y 8
wait_for "Fenster zu klein –"
send_text e
keys Enter Escape C-d q
wait_for "verworfen"
tm resize-window -x 80 -y 24
wait_row 4 "[d]"
alive || fail "a line typed in a window too small was carried out unseen"
wait_gone "verworfen"
send_text e
keys Enter
restored_after_e

# Without an alternate screen (linux, vt100): one last screen after E.
for term in linux vt100; do
    start 80 24 "$term"
    wait_row 4 "[d]"
    send_text e
    keys Enter
    restored_after_e
    [ "$(screen | grep -c "┌────────────────────────────────────────┐")" = 1 ] ||
        fail "not one last screen after E with TERM=$term"
    screen | grep -Fxq "│[d] e                                   │" || fail "no last screen with TERM=$term"
    lacks "Einfügen" || fail "the drawn screen stays beside the last one with TERM=$term"
done

# Narrower than the frame at E, typed ahead and run after the window
# shrank: the 40 × 8 text without a frame, nothing wrapped. The keys are
# typed while a value table with the printer echo on waits for a printer
# that takes nothing (stall_printer); once the program has read them and
# shows the shrinking in its notice, the test drains the printer and the
# table ends by itself.
stall_printer
start 80 24 tmux-256color
wait_row 4 "[d]"
keys C-p
wait_for "Druckerecho an"
send_text "LIST SIN(1,5000,1)"
keys Enter
wait_for "Druckerproblem"  # the FIFO is full
mark_reads
send_text e  # typed ahead while a row waits for the printer
keys Enter
until_true has_read 2 || fail "the keys typed ahead were not taken"
tm resize-window -x 41 -y 9
wait_for "Fenster zu klein – bitte vergrößern"
drain_printer
UNTIL_SECONDS=60 restored_after_e
lacks "┌" || fail "a frame in 41 columns"
lacks "│" || fail "a frame in 41 columns"
screen | grep -Eq "^ +5000 +-?0\.[0-9]+ *$" || fail "no last row in the last screen"
screen | grep -Fxq "[d] e" || fail "no E line in the last screen"
vorlix=$calculator
echo "PASS"
