#!/usr/bin/env bash
# terminal_status_test.sh — every state names itself in the status line, at
# every size that shows the screen: the editor's modes, the help editor,
# stream mode, the help window, a yes/no question, "mehr..", long work and
# the plot. The status takes the whole row under the frame; where that row
# is missing or too short (42 × 10) it stands in the frame's lines, split
# at its separator.
set -euo pipefail
vorlix=${1:?usage: terminal_status_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

slow=('H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' 'K(X)=$F(0,X)' '\i=1000')
variables=(A=1 B=2 C=3 D=4 E1=5 F=6 G1=7 H1=8 I=9 J=10)
# The status `$1` on the screen: whole, or its parts split at " · ".
status_shown() {
    shows "$1" && return 0
    local first=${1%% · *} rest=${1#* · }
    [ "$first" != "$1" ] && shows "$first" && shows "$rest"
}
wait_status() { until_true status_shown "$1" || fail "${size}: no status \"$1\""; }
# Shows a plot and waits until its status shows.
plot() {
    send_text "DRAW SIN(0,360)"
    keys Enter
    wait_for "X-LI:"
    wait_status "weiter: beliebige Taste"
}
# Back at the prompt, ends the calculator with E.
ends() {
    wait_status "Einfügen"
    keys C-y
    send_text e
    keys Enter
    wait_exit
}

for size in "42 10" "80 24" "120 40" "200 60"; do
    read -r width height <<<"$size"
    start "$width" "$height" tmux-256color "${slow[@]}" "${variables[@]}"
    wait_status "Einfügen"
    keys IC
    wait_status "Überschreiben"
    keys IC
    send_text HEDI
    keys Enter
    wait_status "Überschreiben · Enter übernimmt, Esc verwirft"
    keys Escape
    wait_status "Einfügen"
    send_text m
    keys Enter
    wait_status "Zeileneingabe · zurück: m, Ende: e"
    send_text m
    keys Enter
    wait_status "Einfügen"
    send_text "?"
    keys Enter
    wait_status "weiter: beliebige Taste"
    send_text x
    wait_status "Einfügen"
    keys C-y
    : > "$work/W.clc"
    send_text "SAVE W"
    keys Enter
    wait_status "j/n"
    send_text n
    wait_status "Einfügen"
    send_text v
    keys Enter
    wait_status "weiter: beliebige Taste · Strg-C beendet"
    keys C-c
    wait_status "Einfügen"
    send_text '$K(0,1)'
    keys Enter
    wait_status "Abbruch: Strg-C"
    [ "$(tm display -p '#{cursor_flag}')" = 0 ] || fail "${size}: a cursor while computing"
    keys C-c
    wait_status "Einfügen"
    if [ "$width" -ge 64 ]; then
        plot
        send_text x
    fi
    ends
done
# A status longer than the frame is wide takes the whole row under it, not
# the frame's lines: long work with the printer echo on at 80 × 24 (each
# row of the table integrates: hours of work, stopped once seen).
start 80 24 tmux-256color "${slow[@]}"
wait_status "Einfügen"
keys C-p
wait_status "Einfügen · Druckerecho an"
send_text "LIST F(1,3000000,1)"
keys Enter
long='^ +Abbruch: Strg-C · LIST +[0-9.]+ von 3\.000\.000 · Druckerecho an$'
until_true eval 'screen | sed -n 17p | grep -Eq "$long"' || fail "the long status is not whole under the frame"
screen | grep -q "┌─*┐" || fail "a status in the frame's top line"
keys C-c
wait_for "Abbruch"
ends
# The wide plot without room for its frame keeps its status, also without
# a row to spare.
start 121 30 tmux-256color
plot
lacks "┌" || fail "a frame that does not fit"
tm resize-window -x 120 -y 16
until_true eval 'screen | sed -n 16p | grep -q "weiter: beliebige Taste$"' || fail "no status on a plot of 16 rows"
send_text x
ends
echo "PASS"
