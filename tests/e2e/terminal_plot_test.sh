#!/usr/bin/env bash
# terminal_plot_test.sh — the plot on a real terminal: braille dots, 2 × 4
# to a cell, where 120 columns fit (framed when 122 × 18 fit), with the
# range labels as text in the label column; the reduced form in 80 columns
# with the same labels read back as text beside it; the status line saying
# that any key goes on; the labels alone as text in a window too small for
# either, closed by a key as well; and the text screen back as it was
# after a key, which stays for the next line.
set -euo pipefail
vorlix=${1:?usage: terminal_plot_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

expect='^ *1 *$'
if ! works 'SIN(90)'; then
    echo "SKIP: SIN(90) gives no 1 yet"
    exit 0
fi

# The rows inside the frame, and the cells of the label column in the
# reduced form (it starts at the 48th cell).
framed() { screen | sed -n 's/^ *│\(.*\)│ *$/\1/p'; }
label() {  # $1: the framed row (1-based); $2: the first cell (47 reduced)
    local line
    line=$(framed | sed -n "${1}p")
    printf '%s' "${line:${2:-47}:17}"
}
# The eight labels of SIN(0,360) in the form whose label text starts at cell $1.
labels_read() {
    [ "$(label 1 "$1")" = "X-LI:            " ] || fail "label 1 is \"$(label 1 "$1")\""
    label 3 "$1" | grep -Eq '^ +0 *$' || fail "left end is \"$(label 3 "$1")\""
    [ "$(label 5 "$1")" = "X-RE:            " ] || fail "label 5 is \"$(label 5 "$1")\""
    label 7 "$1" | grep -Eq '^ +360 *$' || fail "right end is \"$(label 7 "$1")\""
    [ "$(label 9 "$1")" = "Y-MIN:           " ] || fail "label 9 is \"$(label 9 "$1")\""
    label 11 "$1" | grep -Eq '^ +-0\.9997252 *$' || fail "ymin is \"$(label 11 "$1")\""
    [ "$(label 13 "$1")" = "Y-MAX:           " ] || fail "label 13 is \"$(label 13 "$1")\""
    label 15 "$1" | grep -Eq '^ +0\.9997252 *$' || fail "ymax is \"$(label 15 "$1")\""
}
plot_shown() { [ "$(framed | wc -l)" = 16 ]; }

start 130 40 tmux-256color
wait_row 4 "[d]"
send_text "DRAW SIN(0,360)"
keys Enter
until_true plot_shown || fail "no plot of 16 rows"
top=$(framed | sed -n 1p)
[ ${#top} = 120 ] || fail "the braille rows are ${#top} cells wide, not 120"
# The labels as text in the label column (cell 70 on), nothing of their
# glyphs left as dots; the curve's cells are braille or blank.
labels_read 70
while IFS= read -r line; do
    grep -qP "[\x{2801}-\x{28FF}]" <<<"${line:70}" && fail "braille in the label column"
    grep -qP "[^ \x{2801}-\x{28FF}]" <<<"${line:0:70}" && fail "other than dots in the curve area"
done < <(framed)
screen | grep -q "^ *└─*┘ *$" || fail "no frame under the plot"
screen | grep -Fq "│ weiter: beliebige Taste" && fail "the status line inside the frame"
screen | grep -A1 "└─*┘" | tail -1 | grep -Eq "^ +weiter: beliebige Taste$" ||
    fail "no status line under the plot"
[ "${top:0:1}" = "⠅" ] || fail "no vertical axis in column 0: ${top:0:1}"
framed | grep -q "^⡥" || fail "no horizontal axis crossing the vertical one"
framed | sed -n 1p | grep -q "⠉⠉⠉⠉" || fail "no crest of the sine at the top"
framed | sed -n 16p | grep -q "⣀⣀⣀" || fail "no trough of the sine at the bottom"
[ "$(tm display -p '#{cursor_flag}')" = 0 ] || fail "the cursor is shown over the plot"

# 80 columns: the reduced plot, 45 cells, with its labels as text.
tm resize-window -x 80 -y 24
until_true eval '[ "$(label 1)" = "X-LI:            " ]' || fail "label 1 is \"$(label 1)\""
labels_read 47
top=$(framed | sed -n 1p)
[ ${#top} = 64 ] || fail "the reduced rows are ${#top} cells wide, not 64"
[ "${top:0:1}" = "⠅" ] || fail "no vertical axis in the reduced form"

# Exactly 120 × 16: braille without the frame. Too small: the request.
tm resize-window -x 120 -y 16
until_true eval 'screen | sed -n 1p | grep -q "^⠅"' || fail "no unframed braille plot at 120 × 16"
lacks "┌" || fail "a frame that does not fit"
screen | sed -n 8p | grep -q "^⡥⡁⡀⡀" || fail "the unframed plot is not at the top left"
# Smaller than the reduced form: the labels as text, broken to fit.
tm resize-window -x 63 -y 24
wait_for "X-LI: 0  X-RE: 360  Y-MIN: -0.9997252  Y-MAX: 0.9997252"
wait_for "weiter: beliebige Taste"
lacks "Fenster zu klein" || fail "a request to enlarge the window for the plot"
tm resize-window -x 42 -y 10
wait_for "X-LI: 0  X-RE: 360  Y-MIN: -0.9997252"
wait_for "Y-MAX: 0.9997252"

# A key ends the plot: the text screen as before, the key in the line.
tm resize-window -x 80 -y 24
until_true plot_shown || fail "no plot after growing again"
send_text "2"
wait_row 4 "[d] DRAW SIN(0,360)"
wait_row 5 "[d] 2"
wait_row 1 "$banner_title"
wait_row 2 "$banner_hint"
[ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "no cursor back on the text screen"
keys C-y

# A plot in a window too small for its picture closes on a key as any
# plot does (Enter here: the prompt comes back).
for size in "63 24" "42 10"; do
    read -r width height <<<"$size"
    tm resize-window -x "$width" -y "$height"
    wait_for "[d]"
    send_text "DRAW SIN(0,360)"
    keys Enter
    wait_for "X-LI: 0  X-RE: 360"
    wait_for "weiter: beliebige Taste"
    keys Enter
    last_row() { rows | grep -v '^ *$' | tail -1; }
    until_true eval '[ "$(last_row)" = "$(pad40 "[d]")" ]' || fail "${size}: no prompt after Enter at the plot"
    wait_for "Einfügen"
done
send_text e
keys Enter
wait_exit
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
echo "PASS"
