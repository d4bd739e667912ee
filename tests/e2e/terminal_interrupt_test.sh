#!/usr/bin/env bash
# terminal_interrupt_test.sh — Ctrl-C stops work in the full-screen
# program: after a moment of computing the status line says how, Ctrl-C
# ends the computation with "Abbruch" however many keys were typed before
# it, those keys are dropped with the work, and the calculator goes on
# (2+3 gives 5). The same during a plot's
# samples, a value table with the printer echo on, and at "mehr..".
set -euo pipefail
vorlix=${1:?usage: terminal_interrupt_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

nested=('H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' 'K(X)=$F(0,X)' '\i=1000' 'A=7')
status() { screen | sed -n 17p; }  # the row under the frame in 80 × 24
last_row() { rows | grep -v '^ *$' | tail -1; }
# Enters `$1`, waits until it computes, stops it with Ctrl-C.
interrupt() {
    send_text "$1"
    keys Enter
    until_true eval 'status | grep -Eq "^ {20}Abbruch: Strg-C( |$)"' ||
        fail "no \"Abbruch: Strg-C\" while computing: \"$(status)\""
    keys C-c
    wait_for "│Abbruch "
}
# 2+3 gives 5 after an interrupted command.
goes_on() {
    send_text "2+3"
    keys Enter
    until_true eval 'last_row | grep -Eq "^\[d\] *$"' || fail "no prompt after 2+3"
    rows | grep -Eq "^ +5 *$" || return 1
}

start 80 24 tmux-256color "${nested[@]}"
wait_row 4 "[d]"
# Keys typed while computing wait; Ctrl-C behind them stops at once and
# drops them.
send_text '$K(0,1)'
keys Enter
until_true eval 'status | grep -Eq "^ {20}Abbruch: Strg-C( |$)"' ||
    fail "no \"Abbruch: Strg-C\" while computing: \"$(status)\""
send_text "A+"
keys C-c
wait_row 5 "Abbruch"
wait_row 6 "[d]"
[ "$(status)" = "                    Einfügen" ] || fail "status \"$(status)\" at the prompt"
goes_on || fail "2+3 after an interrupted integral"
interrupt "DRAW K(0,1)"
goes_on || fail "2+3 after an interrupted DRAW"
send_text "A"
keys Enter
until_true eval 'rows | grep -Eq "^ +7 *$"' || fail "A changed"
keys C-p
wait_for "Druckerecho an"
interrupt "LIST F(0,1E30)"
goes_on || fail "2+3 after an interrupted LIST"
keys C-p
wait_gone "Druckerecho an"
send_text "LIST F(0,1E30)"
keys Enter
wait_for "│mehr.."
keys C-c
wait_row 8 "[d]"
goes_on || fail "2+3 after Ctrl-C at mehr.."
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
echo "PASS"
