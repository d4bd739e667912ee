#!/usr/bin/env bash
# terminal_typeahead_test.sh — type-ahead while computing: more keys than
# the key queue holds arrive whole and in order. Ctrl-C behind it: while a plot
# samples or a nested integral computes, keys typed ahead (none, 40, 100,
# 1,000 bytes, and arrow keys) wait; a Ctrl-C behind them stops the work
# with "Abbruch" all the same, the keys typed before it are dropped, and
# the calculator goes on (2+3 gives 5). The same while the window is too
# small to show the screen.
set -euo pipefail
vorlix=${1:?usage: terminal_typeahead_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

slow=('H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' 'K(X)=$F(0,X)' '\i=1000')
status() { screen | sed -n 17p; }  # the row under the frame in 80 × 24
last_rows() { rows | grep -v '^ *$' | tail -2 | tr '\n' '/'; }
busy() { status | grep -q "Abbruch: Strg-C"; }
typed() {  # $1 bytes of type-ahead
    local text=""
    while [ ${#text} -lt "$1" ]; do text+="1+2*abc "; done
    [ "$1" -eq 0 ] || send_text "${text:0:$1}"
}
# Starts `$1`, types `$2` bytes ahead, Ctrl-C: "Abbruch", an empty prompt,
# then 2+3.
stops() {
    send_text "$1"
    keys Enter
    until_true busy || fail "no \"Abbruch: Strg-C\" for $1"
    typed "$2"
    [ "$2" -ne 40 ] || keys Up Up Down Left Right Home End Left Right Up
    keys C-c
    until_true eval '[ "$(last_rows)" = "$(pad40 Abbruch)/$(pad40 "[d]")/" ]' ||
        fail "$1 behind $2 bytes: \"$(last_rows)\""
    send_text "2+3"
    keys Enter
    until_true eval '[ "$(last_rows)" = "$(pad40 "       5")/$(pad40 "[d]")/" ]' ||
        fail "no 5 after $1 behind $2 bytes: \"$(last_rows)\""
}

# Without Ctrl-C, type-ahead beyond what the key queue holds (81 bytes)
# arrives whole and in order once the work is done. The work is a value
# table with the printer echo on into a printer that takes nothing
# (stall_printer); it ends by itself once the program has read every key
# typed and the test drains the printer.
stall_printer
start 80 24 tmux-256color
wait_row 4 "[d]"
keys C-p
wait_for "Druckerecho an"
send_text 'LIST SIN(1,5000,1)'
keys Enter
wait_for "Druckerproblem"  # the printer is full: each row waits for it
ones="1"
for i in $(seq 2 40); do ones+="+$i"; done  # 1+2+...+40, cut to the 79 a line holds
mark_reads
send_text "${ones:0:79}"
keys Enter
until_true has_read 80 || fail "the keys typed ahead were not taken"
busy || fail "the table ended before the keys were typed"
drain_printer
# 1+2+...+29+3
UNTIL_SECONDS=60 until_true eval 'rows | grep -Eq "^ +438 *$"' || fail "the type-ahead lost or reordered keys"
send_text e
keys Enter
wait_exit
vorlix=$calculator

start 80 24 tmux-256color "${slow[@]}"
wait_row 4 "[d]"
for n in 0 40 100 1000; do
    stops 'DRAW K(0,1)' "$n"
    stops '$K(0,1)' "$n"
done
# Too small: Ctrl-C stops the work, the other keys are dropped.
send_text '$K(0,1)'
keys Enter
until_true busy || fail "no \"Abbruch: Strg-C\""
tm resize-window -x 30 -y 8
wait_for "Fenster zu klein –"
typed 100
keys Enter C-c
tm resize-window -x 80 -y 24
until_true eval '[ "$(last_rows)" = "$(pad40 Abbruch)/$(pad40 "[d]")/" ]' ||
    fail "too small: \"$(last_rows)\""
send_text e
keys Enter
wait_exit
echo "PASS"
