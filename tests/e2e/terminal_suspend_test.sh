#!/usr/bin/env bash
# terminal_suspend_test.sh — Ctrl-Z suspends the full-screen program as a
# job of an interactive shell: the shell gets its normal screen back, and
# `fg` draws the screen and the line being typed as they were, and the
# line goes on. The same at a wait for any key (the help window) and
# during work, which goes on after `fg` and still stops on Ctrl-C.
set -euo pipefail
vorlix=${1:?usage: terminal_suspend_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"
command -v bash >/dev/null || { echo "SKIP: no bash for job control"; exit 0; }

new_server
tm new-session -d -x 80 -y 24 -c "$work" \
    "env -i PATH=\"$PATH\" HOME=\"$work\" TERM=tmux-256color LC_ALL=C.UTF-8 PS1='shell> ' VORLIX_PRINTER=printer.txt bash --norc --noprofile -i"
wait_for "shell>"
send_text "$vorlix 'H(X)=X' 'G(X)=\$H(0,X)' 'F(X)=\$G(0,X)' 'K(X)=\$F(0,X)' '\\i=1000'"
keys Enter
wait_row 4 "[d]"
suspended() {
    wait_for "Stopped"
    lacks "┌" || fail "the frame stays while the program is stopped"
}
back() {  # fg, then the frame is drawn again
    send_text "fg"
    keys Enter
    wait_for "┌────"
}

# At the prompt: the line typed before Ctrl-Z is there after fg and goes on.
send_text "2*"
keys C-z
suspended
back
wait_row 4 "[d] 2*"
send_text "3"
keys Enter
wait_row 5 "       6"
wait_for " Einfügen"

# The help window: shown again after fg; a key still closes it.
send_text "?"
keys Enter
wait_row 1 "─ Hilfe ── Oper.: +,-,*,/,^ Konst.: pi,e"
keys C-z
suspended
back
wait_row 1 "─ Hilfe ── Oper.: +,-,*,/,^ Konst.: pi,e"
send_text x
wait_row 1 "$banner_title"
keys C-y

# During work: suspended and continued, the work goes on and Ctrl-C stops it.
send_text '$K(0,1)'
keys Enter
wait_for "Abbruch: Strg-C"
keys C-z
suspended
back
wait_for "Abbruch: Strg-C"
keys C-c
wait_for "│Abbruch "
wait_for " Einfügen"
send_text e
keys Enter
last_line() { screen | grep -v '^$' | tail -1; }
until_true eval '[ "$(last_line)" = "shell>" ]' || fail "the shell has no prompt after E"
shows "│[d] e" || fail "no last screen after E"
echo "PASS"
