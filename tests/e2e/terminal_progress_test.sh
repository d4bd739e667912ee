#!/usr/bin/env bash
# terminal_progress_test.sh — long work says how far it has come, beside
# "Abbruch: Strg-C": a nested plot ("DRAW  45 %", stopped by Ctrl-C), a
# value table of 100,000 rows with the printer echo on ("LIST 1.234 von
# 100.000") and the LOAD of a workspace of 200,000 lines ("LOAD  37 %"),
# each far longer than the test watches it, stopped by Ctrl-C once its
# figures have risen. The figures rise, keep their width, change at most
# about ten times a second, and the plain status is back once the work
# stops. At 80 × 24 and 120 × 40; in a window too small for the screen the
# request to enlarge it shows the progress and that Ctrl-C stops, and
# "Abbruch" after the stop.
set -euo pipefail
vorlix=${1:?usage: terminal_progress_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

nested=('H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' 'K(X)=$F(0,X)' '\i=150' 'L(X)=$G(0,X)')
# Each line of the workspace integrates, so that loading it takes longer
# than the test watches it on any machine.
python3 - "$work/big.clc" <<'EOF'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("\\i=2000\r\n")
    for i in range(200000):
        f.write(f"A=$H(0,{i % 97})\r\n")
EOF

status_line() { screen | grep -F "Abbruch: Strg-C · " | head -1 || true; }
# Samples the progress `$1` (an extended regular expression whose first
# figure is the one that rises) until it has changed four times (at most
# two minutes, a bound for a hang only: a slow machine changes it seldom):
# it must rise, keep the width of the line and not change much more often
# than ten times a second.
rises() {
    local pattern=$1 first="" last="" shown figure changes=0 start now line width=""
    start=$(date +%s%N)
    while [ $(($(date +%s%N) - start)) -lt 120000000000 ]; do
        line=$(status_line)
        shown=$(grep -oE -- "$pattern" <<<"$line" || true)
        if [ -n "$shown" ]; then
            figure=$(grep -oE '[0-9][0-9.]*' <<<"$shown" | head -1 | tr -d .)
            if [ -z "$width" ]; then
                width=${#shown}
            elif [ "${#shown}" -ne "$width" ]; then
                fail "${size}: the progress changed its width: \"$shown\""
            fi
            [ -n "$first" ] || first=$figure
            if [ -n "$last" ] && [ "$figure" != "$last" ]; then
                changes=$((changes + 1))
                [ "$figure" -gt "$last" ] || fail "${size}: the progress fell from $last to $figure"
            fi
            last=$figure
            [ "$changes" -lt 4 ] || break
        fi
        sleep 0.05
    done
    [ -n "$first" ] || fail "${size}: no progress \"$pattern\""
    [ "$last" -gt "$first" ] || fail "${size}: the progress did not rise from $first"
    now=$(date +%s%N)
    # Loosely: the samples see fewer changes than there are.
    local tenths=$(((now - start) / 100000000))
    [ "$changes" -le $((tenths + 3)) ] || fail "${size}: $changes changes in $tenths tenths of a second"
}
status_is() { screen | grep -Eq "^ *$1 *$"; }
plain_again() {
    until_true status_is "$1" || fail "${size}: the status is not \"$1\" again"
    lacks "Abbruch: Strg-C" || fail "${size}: the progress stayed"
}

for size in "80 24" "120 40"; do
    read -r width height <<<"$size"
    start "$width" "$height" tmux-256color "${nested[@]}"
    wait_for "Einfügen"
    send_text "DRAW K(0,1)"
    keys Enter
    rises 'DRAW +[0-9]+ %'
    keys C-c
    wait_for "│Abbruch "
    plain_again "Einfügen"

    keys C-p
    wait_for "Druckerecho an"
    send_text "LIST L(1,100000,1)"
    keys Enter
    rises 'LIST +[0-9.]+ von 100\.000'
    keys C-c
    wait_for "│Abbruch "
    plain_again "Einfügen · Druckerecho an"
    keys C-p
    wait_gone "Druckerecho an"

    send_text "LOAD big"
    keys Enter
    rises 'LOAD +[0-9]+ %'
    keys C-c
    wait_for "│Abbruch "
    plain_again "Einfügen"
    send_text e
    keys Enter
    wait_exit
done
# Too small during work: the notice with the progress, then "Abbruch".
start 80 24 tmux-256color "${nested[@]}"
wait_row 4 "[d]"
keys C-p
send_text "LIST L(1,3000000,1)"
keys Enter
wait_for "Abbruch: Strg-C"
tm resize-window -x 41 -y 9
wait_for "Fenster zu klein – bitte vergrößern"
wait_for "Strg-C bricht ab"
until_true eval 'screen | grep -Eq "^ +LIST +[0-9.]+ von 3\.000\.000$"' || fail "no progress in the notice"
keys C-c
until_true eval 'screen | grep -Eq "^ +Abbruch$"' || fail "no Abbruch in the notice after the stop"
lacks "Strg-C" || fail "the notice promises Ctrl-C after the work stopped"
lacks "von 3.000.000" || fail "progress in the notice after the work stopped"
tm resize-window -x 80 -y 24
wait_for "│Abbruch "
send_text e
keys Enter
wait_exit
echo "PASS"
