#!/usr/bin/env bash
# terminal_keys_test.sh — the keys of a real terminal reach the line
# editor: cursor and editing keys under several terminal types (their
# sequences differ: tmux's own, xterm's application mode, the Linux
# console), Esc, insert and overwrite, Ctrl-letters as keys (no signal, no
# flow control), UTF-8 characters, the scrolling field with its markers,
# history with Up and Down, the printer echo switch, and mouse reports
# (SGR and X10) typing nothing, reporting switched off at start.
set -euo pipefail
vorlix=${1:?usage: terminal_keys_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

# The field is on row 4 until a line is entered.
for term in tmux-256color xterm-256color screen linux; do
    start 80 24 "$term"
    wait_row 4 "[d]"
    send_text "abc"
    wait_row 4 "[d] abc"
    keys Left Left
    send_text "X"
    wait_row 4 "[d] aXbc"
    keys Home
    send_text "1"
    wait_row 4 "[d] 1aXbc"
    keys End
    send_text "2"
    wait_row 4 "[d] 1aXbc2"
    keys Left DC
    wait_row 4 "[d] 1aXbc"
    keys BSpace
    wait_row 4 "[d] 1aXb"
    keys IC
    wait_for " Überschreiben"
    keys Home
    send_text "Z"
    wait_row 4 "[d] ZaXb"
    keys IC
    wait_for " Einfügen"
    keys Right
    send_text "Y"
    wait_row 4 "[d] ZaYXb"
    # PgUp, PgDn and the other function keys do nothing in the editor.
    keys PPage NPage F2 F5 F12
    send_text "W"
    wait_row 4 "[d] ZaYWXb"
    keys Escape
    wait_row 4 "[d]"  # (the Esc has been taken alone: the next key is apart)
    send_text "ok"
    wait_row 4 "[d] ok"
    alive || fail "vorlix ended under $term"
done

# Ctrl-letters are keys: Ctrl-A Home, Ctrl-F End, Ctrl-S Left, Ctrl-D Right,
# Ctrl-G Del, Ctrl-Y clears; Ctrl-C, Ctrl-Q and Ctrl-\ change nothing and
# neither stop nor freeze the program (Ctrl-Z suspends it:
# terminal_suspend_test.sh).
keys C-y
wait_row 4 "[d]"
send_text "ab"
keys C-a
send_text "X"
wait_row 4 "[d] Xab"
keys C-f
send_text "Y"
wait_row 4 "[d] XabY"
keys C-s C-s C-g
wait_row 4 "[d] XaY"
keys C-d C-c C-q C-\\
send_text "Z"
wait_row 4 "[d] XaYZ"
alive || fail "a Ctrl key ended vorlix"

# UTF-8 characters arrive as their CP437 codes; those CP437 lacks as ■.
keys C-y
send_text "öäüß°±€²"
wait_row 4 "[d] öäüß°±■²"
keys -H f6 61  # a byte that is no UTF-8 goes, the key after it stays
wait_row 4 "[d] öäüß°±■²a"
# CP437's pictures of key codes would act as those keys: ♪ as Enter, ← as Esc.
send_text "b♪←c"
wait_row 4 "[d] öäüß°±■²ab■■c"
# Look-alikes are read as the ASCII they stand for.
keys C-y
send_text "5−2×3–1"
wait_row 4 "[d] 5-2*3-1"

# A line longer than the field scrolls inside it, with markers: 40
# characters and the cursor behind them show 8..40; Home shows 1..34.
keys C-y
send_text "1234567890123456789012345678901234567890"
wait_row 4 "[d]◄890123456789012345678901234567890"
keys Home
wait_row 4 "[d] 1234567890123456789012345678901234►"
keys End
wait_row 4 "[d]◄890123456789012345678901234567890"

# Ctrl-P switches the printer echo, shown under the frame.
keys C-p
wait_for "Druckerecho an"
keys C-p
wait_gone "Druckerecho an"

# History: the lines entered come back with Up and Down.
keys C-y
send_text "1"
keys Enter
cursor_row() { echo $(( $(tm display -p '#{cursor_y}') - 6 )); }
until_true eval 'row "$(cursor_row)" | grep -q "^\[d\]"' || fail "no prompt after a line"
send_text "2"
keys Enter
until_true eval 'row "$(cursor_row)" | grep -q "^\[d\] *$"' || fail "no prompt after a line"
r=$(cursor_row)
keys Up
wait_row "$r" "[d] 2"
keys Up
wait_row "$r" "[d] 1"
keys Down
wait_row "$r" "[d] 2"
keys Escape
wait_row "$r" "[d]"
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"

# A mouse report that another program left switched on types nothing,
# also where ncurses knows the start of one as a key (xterm: "\e[<").
start 80 24 xterm-256color
wait_row 4 "[d]"
send_text "a"
keys -H 1b 5b 3c 30 3b 31 3b 31 4d  # press at 1,1
keys -H 1b 5b 3c 30 3b 31 3b 31 6d  # release
send_text "b"
wait_row 4 "[d] ab"
keys -H 1b 5b 4d 20 21 21  # the old X10 form: button, column, row as bytes
keys -H 1b 5b 4d 23 c0 ff  # a column and row past 95: bytes that are no UTF-8
send_text "c"
wait_row 4 "[d] abc"
alive || fail "a mouse report ended vorlix"
keys C-y
send_text e
keys Enter
wait_exit

# Mouse reporting left on by a program before is switched off at start.
real=$vorlix
vorlix=$work/mouse-on
printf '#!/bin/sh\nprintf "\\033[?1000h"\nexec "%s" "$@"\n' "$real" > "$vorlix"
chmod +x "$vorlix"
start 80 24 xterm-256color
wait_row 4 "[d]"
until_true eval '[ "$(tm display -p "#{mouse_any_flag}")" = 0 ]' || fail "mouse reporting still on"
vorlix=$real
echo "PASS"
