#!/usr/bin/env bash
# terminal_load_test.sh — Ctrl-C stops a LOAD of a huge file (a sparse file
# of 1 TiB, one line of NUL bytes) in the full-screen program: "Abbruch",
# and the calculator goes on.
set -euo pipefail
vorlix=${1:?usage: terminal_load_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

truncate -s 1T "$work/BIG.clc" 2>/dev/null || { echo "SKIP: no sparse file of 1 TiB here"; exit 0; }
status() { screen | sed -n 17p; }  # the row under the frame in 80 × 24
last_row() { rows | grep -v '^ *$' | tail -1; }

start 80 24 tmux-256color
wait_row 4 "[d]"
send_text "LOAD BIG"
keys Enter
until_true eval 'status | grep -Eq "^ {20}Abbruch: Strg-C( |$)"' ||
    fail "no \"Abbruch: Strg-C\" while loading: \"$(status)\""
keys C-c
wait_for "│Abbruch "
send_text "2+3"
keys Enter
until_true eval 'last_row | grep -Eq "^\[d\] *$"' || fail "no prompt after 2+3"
rows | grep -Eq "^ +5 *$" || fail "2+3 after a stopped LOAD"
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
echo "PASS"
