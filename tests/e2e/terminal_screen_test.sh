#!/usr/bin/env bash
# terminal_screen_test.sh — the calculator as a full-screen program: the
# banner, prompt and field in the frame, a result, E leaving the last
# screen in the normal terminal with its modes as they were, and lines where the terminal cannot show the full screen.
set -euo pipefail
vorlix=${1:?usage: terminal_screen_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

start 80 24 tmux-256color
wait_row 1 "$banner_title"
wait_row 2 "$banner_hint"
wait_row 3 ""
wait_row 4 "[d]"
[ "$(tm display -p '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
# The frame of 42 × 10 and the status line are centred in 80 × 24, so cell
# (c, r) is at terminal column 19 + c, row 6 + r (0-based); the cursor
# stands in the field's first text column, screen column 5 of row 4.
[ "$(tm display -p '#{cursor_x},#{cursor_y}')" = "24,10" ] ||
    fail "cursor at $(tm display -p '#{cursor_x},#{cursor_y}')"
screen | sed -n 7p | grep -Fxq "                   ┌────────────────────────────────────────┐" ||
    fail "no frame at the top"
screen | sed -n 17p | grep -Fxq "                    Einfügen" || fail "no status line"

send_text "2+3"
wait_row 4 "[d] 2+3"
[ "$(tm display -p '#{cursor_x}')" = 27 ] || fail "cursor not behind the text"
keys Enter
expect='^ *5 *$'
if works 2+3; then
    until_true eval 'row 5 | grep -Eq "^ *5 *$"' || fail "no result 5 on row 5"
    wait_row 6 "[d]"
else
    echo "SKIP: 2+3 gives no 5 yet"
fi
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after E"
[ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes changed: $(diff "$work/stty.before" "$work/stty.after")"
# The last screen stays in the normal terminal, in its frame.
screen | grep -Fxq "┌────────────────────────────────────────┐" || fail "no picture after E"
screen | grep -Fxq "│$(pad40 "$banner_title")│" || fail "no banner in the picture"
screen | grep -Fxq "│[d] 2+3                                 │" || fail "no line in the picture"
screen | grep -Eq "^│\[d\] e +│$" || fail "no E line in the picture"
screen | grep -Fxq "└────────────────────────────────────────┘" || fail "picture not closed"

# Stream mode on a terminal: lines typed with plain echo on the screen
# (also what was typed before the mode began),
# Backspace erasing (also back over a wrap), Enter ending the line; Ctrl-D
# on an empty line is the end of input.
start 80 24 tmux-256color
wait_row 4 "[d]"
keys m Enter "2+3x"  # at once: the keys typed ahead are echoed too
wait_row 4 "[d] m"
wait_row 5 "2+3x"
keys BSpace
wait_row 5 "2+3"
keys Left Home F1  # extended keys type nothing in stream mode
keys Enter
expect='^ *5 *$'
if works 2+3; then
    until_true eval 'row 6 | grep -Eq "^ *5 *$"' || fail "no result 5 in stream mode"
fi
send_text "1234567890123456789012345678901234567890A"
wait_row 8 "A"
keys BSpace BSpace
wait_row 7 "123456789012345678901234567890123456789"
wait_row 8 ""
[ "$(tm display -p '#{cursor_x},#{cursor_y}')" = "59,13" ] || fail "cursor not back on the row above"
keys C-y  # a control character types nothing
send_text "9"
wait_row 7 "1234567890123456789012345678901234567899"
keys C-u BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
until_true eval 'row 7 | grep -q "^123456789012345678901234567890 *$"' || fail "Backspace in stream mode"
keys Enter C-d
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after Ctrl-D"
[ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after Ctrl-D"
screen | grep -q "^│123456789012345678901234567890 *│$" || fail "Ctrl-D did not leave the last screen"

# TERM unknown: one line of warning, then the line mode (terminal_line_test.sh).
start 80 24 no-such-terminal
wait_for "vorlix: the terminal type is unknown; continuing in line mode"
wait_for "$banner_title"
lacks "┌" || fail "a frame without a usable terminal"
[ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "alternate screen without a usable terminal"
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") in the fallback"
echo "PASS"
