#!/usr/bin/env bash
# terminal_line_test.sh — a terminal that cannot show the full screen
# (TERM=dumb) gets lines made for people: one warning line, the terminal's
# own echo and nothing echoed twice, keys that send escape sequences typing
# nothing, Ctrl-C stopping work and dropping the line begun at the prompt,
# Ctrl-Z stopping nothing, the help text and the plot's labels printed,
# every wait saying what it expects, HEDI and EDFU editing what they print,
# standard output into a pipe (vorlix | tee), and the terminal's modes back
# at every way out.
set -euo pipefail
vorlix=${1:?usage: terminal_line_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

count() { screen | grep -cxF -- "$1" || true; }
restored() {  # $1: the expected exit code
    wait_exit
    [ "$(cat "$work/rc")" = "$1" ] || fail "exit code $(cat "$work/rc"), expected $1"
    cmp -s "$work/stty.before" "$work/stty.after" ||
        fail "terminal modes changed: $(diff "$work/stty.before" "$work/stty.after" || true)"
}

start 80 24 dumb
wait_for "[d]"
[ "$(screen | grep -c "^vorlix:")" = 1 ] || fail "not one warning line"
screen | grep -qxF "vorlix: the terminal cannot position the cursor; continuing in line mode" ||
    fail "no warning in German"
[ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "the alternate screen in line mode"
send_text "1+1"
keys Enter
wait_for "       2"
[ "$(count "[d] 1+1")" = 1 ] || fail "the line is not shown once"
[ "$(count "       2")" = 1 ] || fail "the result is not shown once"
keys Left Enter  # the terminal echoes ^[[D; the program takes no character from it
until_true eval '[ "$(screen | grep -c "^\[d\]")" = 3 ]' || fail "no prompt after the arrow key"
lacks "Fehler" || fail "an arrow key typed characters"

# Ctrl-C at the prompt drops the line begun; Ctrl-Z stops nothing.
send_text "12"
keys C-c
wait_for "[d] 12^C"
keys C-z
send_text "7"
keys Enter
wait_for "[d] ^Z7"
until_true eval 'screen | grep -qx " *7"' || fail "the dropped line was computed"
alive || fail "Ctrl-Z stopped the program"

# The help window's text and the plot's labels, each until Enter.
send_text "?"
keys Enter
wait_for "─ Hilfe ── Oper.: +,-,*,/,^ Konst.: pi,e"
wait_for 'Bef.: "v" Var-Liste, "XX=" Var-Löschen'
keys Enter
expect='^ *1 *$'
if works 'SIN(90)'; then
    send_text "DRAW SIN(0,360)"
    keys Enter
    wait_for "X-LI: 0  X-RE: 360  Y-MIN: -0.9997252  Y-MAX: 0.9997252"
    wait_for "Enter: weiter"
    keys Enter
fi
send_text "e"
keys Enter
restored 0

# HEDI: the help text with row numbers, a row replaced whole, Enter keeps
# it; Esc at a row's text leaves the row; Esc drops every change.
start 80 60 no-such-terminal 'F(X)=X^2+1'
wait_for "[d]"
send_text "HEDI"
keys Enter
wait_for "2 Fun.: sin,cos,tan,asin,acos,atan,ln,sqrt"
wait_for "Zeile 1-8 ändern · Enter übernimmt, Esc verwirft:"
send_text "2"
keys Enter
wait_for "neuer Text (Enter allein: bleibt):"
send_text "Zwei"
keys Enter
wait_for "2 Zwei"
send_text "3"
keys Enter
keys Escape Enter
send_text "1"
keys Enter
keys Enter  # an empty text: the row stays
until_true eval '[ "$(screen | grep -c "^1 ─ Hilfe ── Oper")" = 2 ]' || fail "the help text not shown after each row"
keys Enter
wait_for "[d]"
send_text "?"
keys Enter
wait_for "Zwei"
until_true eval 'screen | grep -qx "      abs,sgn,int,frac,rnd,min\[max\](x,y)"' || fail "another row changed"
keys Enter
send_text "HEDI"
keys Enter
send_text "4"
keys Enter
send_text "Vier"
keys Enter
wait_for "4 Vier"
keys Escape Enter
send_text "?"
keys Enter
until_true eval 'screen | grep -qx "      if(A \[=,<,>,<=,>=,<>\] A, A-w, A-f)"' || fail "Esc kept a change"
keys Enter
# EDFU: the definition, then the edited line or Enter alone to keep it.
send_text "EDFU F"
keys Enter
wait_for "neue Fassung (Enter allein: bleibt):"
screen | grep -qx "F(X)=X^2+1" || fail "EDFU shows no definition"
send_text "F(X)=X^3"
keys Enter
send_text "F(2)"
keys Enter
until_true eval 'screen | grep -qx " *8"' || fail "the edited definition is not used"
# "mehr..": what it waits for.
send_text "A=1"
keys Enter
for v in B C D E1 G H I J; do send_text "$v=2"; keys Enter; done
send_text "v"
keys Enter
wait_for "mehr.. Enter: weiter · Strg-C beendet"
keys C-c
until_true eval 'screen | grep -v "^$" | tail -1 | grep -qx "\[d\] *"' || fail "no prompt after Ctrl-C at mehr.."
send_text "e"
keys Enter
restored 0

# Standard output into a pipe, typed at a terminal: lines, each once on
# the terminal, and whole lines in the log.
real=$vorlix
vorlix=$work/teed
printf '#!/bin/sh\n"%s" "$@" | tee "%s"\n' "$real" "$work/log" > "$vorlix"
chmod +x "$vorlix"
start 80 24 tmux-256color
wait_for "[d]"
send_text "2+3"
keys Enter
wait_for "       5"
[ "$(count "[d] 2+3")" = 1 ] || fail "the line is not shown once through a pipe"
keys Up Enter
until_true eval '[ "$(screen | grep -c "^\[d\]")" = 3 ]' || fail "no prompt after Up through a pipe"
lacks "Fehler" || fail "Up typed characters through a pipe"
send_text "e"
keys Enter
wait_exit
# The log reads as the headless transcript: each typed line behind its
# prompt, the result on the next line, a line end at the end.
printf '%s\n' "$banner_title" "$banner_hint" "" "[d] 2+3" "       5        " "[d] " "[d] e" > "$work/log.expected"
cmp -s "$work/log" "$work/log.expected" || fail "the log is not whole lines: $(od -c "$work/log" | head -20)"
vorlix=$real

# Ctrl-C during a long computation stops it; the program goes on.
expect='^ *0\.04166'
if works 'H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' '$F(0,1)'; then
    start 80 24 dumb 'H(X)=X' 'G(X)=$H(0,X)' 'F(X)=$G(0,X)' 'K(X)=$F(0,X)' '\i=1000'
    wait_for "[d]"
    mark_work
    send_text '$K(0,1)'
    keys Enter
    until_true computing || fail "the computation did not start"
    keys C-c
    wait_for "Abbruch"
    alive || fail "Ctrl-C ended the program"
    kill -s TERM "$(vorlix_pid)"
    restored 143
else
    echo "SKIP: no nested integral yet"
fi
echo "PASS"
