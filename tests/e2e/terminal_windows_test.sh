#!/usr/bin/env bash
# terminal_windows_test.sh — the modal displays on a real terminal: the
# "mehr.." pause of a long listing holds until a key, which it takes; the
# help window covers the screen (its ö and ─ shown as such) until a key,
# which it leaves for the line, and gives the screen back as it was. Under
# the frame the status line says what each wait expects, and the cursor is
# hidden while a key is awaited.
set -euo pipefail
vorlix=${1:?usage: terminal_windows_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

cursor_row() { echo $(( $(tm display -p '#{cursor_y}') - 6 )); }
status() { screen | sed -n 17p; }  # the row under the frame in 80 × 24
status_is() { [ "$(status)" = "                    $1" ]; }
wait_status() { until_true status_is "$1" || fail "status line \"$(status)\", expected \"$1\""; }
cursor_shown() { tm display -p '#{cursor_flag}'; }

expect='^J +=  +10 *$'
if works A=1 B=2 C=3 D=4 E1=5 F=6 G=7 H=8 I=9 J=10 V; then
    start 80 24 tmux-256color A=1 B=2 C=3 D=4 E1=5 F=6 G=7 H=8 I=9 J=10
    wait_row 4 "[d]"
    send_text v
    keys Enter
    wait_for "│mehr..     "
    wait_row 8 "mehr.."
    sleep 0.3  # it waits: nothing more comes without a key
    row 8 | grep -q "^mehr\.\." || fail "the pause did not hold"
    lacks "G    =" || fail "the listing went on without a key"
    wait_status "weiter: beliebige Taste · Strg-C beendet"
    [ "$(cursor_shown)" = 0 ] || fail "a cursor at the pause"
    send_text x
    wait_for "│J    =      10"
    until_true eval '[ "$(row "$(cursor_row)")" = "$(pad40 "[d]")" ]' ||
        fail "the key that ended the pause reached the line"
    wait_status "Einfügen"
    send_text e
    keys Enter
    wait_exit
else
    echo "SKIP: V lists no ten variables yet"
fi

help_line1="─ Hilfe ── Oper.: +,-,*,/,^ Konst.: pi,e"
help_line6='Bef.: "v" Var-Liste, "XX=" Var-Löschen'
start 80 24 xterm-256color
wait_row 4 "[d]"
send_text "?"
keys Enter
wait_row 1 "$help_line1"
wait_row 6 "$help_line6"
wait_status "weiter: beliebige Taste"
[ "$(cursor_shown)" = 0 ] || fail "a cursor in the help window"
send_text a  # closes the window and stays for the line
wait_row 1 "$banner_title"
wait_row 2 "$banner_hint"
wait_row 4 "[d] ?"
wait_row 5 "[d] a"
wait_status "Einfügen"
[ "$(cursor_shown)" = 1 ] || fail "no cursor back in the line"
# F1 from within the editor: the same window, the key goes into the line.
keys F1
wait_row 1 "$help_line1"
send_text b
wait_row 5 "[d] ab"
wait_row 1 "$banner_title"
keys C-y
# HEDI edits the help text on the screen: the cursor marks the place.
send_text HEDI
keys Enter
wait_row 1 "$help_line1"
[ "$(cursor_shown)" = 1 ] || fail "no cursor in the help editor"
wait_status "Überschreiben · Enter übernimmt, Esc verwirft"
keys Escape
wait_row 1 "$banner_title"
# A yes/no question: SAVE over a file that exists.
: > "$work/W.clc"
send_text "SAVE W"
keys Enter
wait_for "Datei existiert, überschreiben? (j/n)"
wait_status "j/n"
send_text n
wait_status "Einfügen"
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
echo "PASS"
