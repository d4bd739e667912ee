#!/usr/bin/env bash
# terminal_charset_test.sh — terminals that are not UTF-8. In the C locale
# everything goes out as ASCII: the frame as + - |, the German letters
# spelled without umlauts, the plot in ASCII dots, typed UTF-8 umlauts read.
# In a Latin-1 locale the umlauts go out as Latin-1 bytes and are read as
# such, the lines in ASCII; a Latin-1 terminal (luit) shows it all. No byte
# from 80h to 9Fh, which an 8-bit terminal takes as a control, is written.
set -euo pipefail
vorlix=${1:?usage: terminal_charset_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

ascii_row() { screen | sed -n 's/^ *|\(.*\)| *$/\1/p' | sed -n "${1}p"; }
ascii_row_is() { [ "$(ascii_row "$1")" = "$(pad40 "$2")" ]; }
wait_ascii_row() { until_true ascii_row_is "$1" "$2" || fail "row $1 is \"$(ascii_row "$1")\", expected \"$2\""; }
# The bytes the calculator writes, from the moment this is called.
record() { tm pipe-pane -O "cat >> '$work/stream'"; }
bytes_in() { LC_ALL=C tr -dc "$1" < "$work/stream" | wc -c; }
frame_top="+----------------------------------------+"
# The banner's hint in ASCII: its line and corner drawn as - and +.
ascii_hint=$(printf '%s' "$banner_hint" | sed 's/─/-/g; s/┘/+/g')

# The C locale: ASCII, also for umlauts typed on a UTF-8 terminal.
pane_env="-u LC_ALL -u LC_CTYPE LANG=C" start 80 24 tmux-256color
wait_ascii_row 2 "$ascii_hint"
record
screen | grep -Fxq "                   $frame_top" || fail "no ASCII frame"
wait_for " Einfuegen"
send_text "ö"
wait_ascii_row 4 "[d] o"
keys BSpace
send_text "HEDI"
keys Enter
wait_ascii_row 6 'Bef.: "v" Var-Liste, "XX=" Var-Loschen  '
wait_for " Ueberschreiben | Enter uebernimmt, Esc verwirft"
wait_ascii_row 1 "- Hilfe -- Oper.: +,-,*,/,^ Konst.: pi,e"
keys Escape
send_text "DRAW SIN(0,360)"
keys Enter
wait_for "X-LI:"
screen | grep -q '[.:_'"'"'-]' || fail "no ASCII plot"
screen | LC_ALL=C grep -q $'\xe2' && fail "braille in the C locale"
send_text x
wait_ascii_row 6 "[d] x"
keys C-y
# The scroll markers of a long line point as ► ◄ do.
send_text "1234567890123456789012345678901234567890"
wait_ascii_row 6 "[d]<890123456789012345678901234567890"
keys Home
wait_ascii_row 6 "[d] 1234567890123456789012345678901234>"
keys C-y
send_text e
keys Enter
wait_exit
[ "$(bytes_in '\200-\377')" = 0 ] || fail "bytes beyond ASCII in the C locale"

# Latin-1: a locale made in the scratch folder.
mkdir -p "$work/locale"
if localedef -i de_DE -f ISO-8859-1 "$work/locale/de_DE.ISO-8859-1" >/dev/null 2>&1; then
    latin1="-u LANG -u LC_CTYPE LOCPATH=$work/locale LC_ALL=de_DE.ISO-8859-1"
    rm -f "$work/stream"
    pane_env=$latin1 start 80 24 tmux-256color
    until_true test -s "$work/pid" || fail "no start"
    record
    tm resize-window -x 81 -y 24  # drawn anew, into the record
    tm send-keys -H e4 f6  # ä ö as Latin-1 bytes
    latin1_shown() { LC_ALL=C grep -aq "$1" "$work/stream"; }
    until_true latin1_shown $'\xe4\xf6' || fail "typed Latin-1 umlauts not shown"
    until_true latin1_shown $'Einf\xfcgen' || fail "the status not in Latin-1"
    keys C-y
    send_text e
    keys Enter
    wait_exit
    [ "$(bytes_in '\200-\237')" = 0 ] || fail "a C1 control byte in Latin-1"

    # A Latin-1 terminal shows it as it should be.
    if command -v luit >/dev/null; then
        real=$vorlix
        vorlix=$work/latin1-terminal
        printf '#!/bin/sh\nexec luit -encoding ISO8859-1 -- env %s %s "$@"\n' "$latin1" "$real" > "$vorlix"
        chmod +x "$vorlix"
        start 80 24 tmux-256color
        wait_ascii_row 2 "$ascii_hint"
        wait_for " Einfügen"
        send_text "äöü"
        wait_ascii_row 4 "[d] äöü"
        keys C-y
        send_text "HEDI"
        keys Enter
        wait_ascii_row 6 'Bef.: "v" Var-Liste, "XX=" Var-Löschen'
        keys Escape
        send_text e
        keys Enter
        wait_exit
        vorlix=$real
    else
        echo "SKIP: luit is not installed (the Latin-1 terminal)"
    fi
else
    echo "SKIP: localedef cannot make a Latin-1 locale"
fi
echo "PASS"
