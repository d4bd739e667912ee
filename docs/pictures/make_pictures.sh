#!/usr/bin/env bash
# make_pictures.sh — makes the README's pictures with the program itself.
#
#   bash docs/pictures/make_pictures.sh [VORLIX [DIR]]
#
# VORLIX is the binary (build/vorlix), DIR where the pictures go (this
# directory). It writes
#   plot.png    the plot of DRAW F(-540,540) for F(X)=X*SIN(X)+1, written by
#               the program through VORLIX_PLOT_PNG
#   screen.txt  the framed 40 x 8 screen of the terminal frontend after the
#               lines of the README's tour (all but its E) typed at the
#               prompt, captured from tmux
#   plot.txt    the same plot on a 122-column terminal, in braille dots
# The README shows screen.txt and plot.txt as they are; a test makes them
# afresh and compares.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vorlix=$(realpath "${1:-$here/../../build/vorlix}")
out=$(realpath "${2:-$here}")
work=$(mktemp -d)
# Each session gets a server of its own: a new one on a socket that is
# still shutting down can fail.
socket="vorlix-pictures-$$-1"
tm() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmux -L "vorlix-pictures-$$-1" kill-server 2>/dev/null || true
    tmux -L "vorlix-pictures-$$-2" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8

function='F(X)=X*SIN(X)+1'
# The README's tour, without the E that ends it.
tour=('2*SIN(30)+1' '-1' ' -1' 'X=2*PI' "$function" '$F(0,10)' '%F(100,200)' "F'(2)"
      'IF(X<1,0,X)' 'LIST F(0,1,0.25)' 'v')

# The PNG: headless, in stream mode.
printf '%s\n' "$function" 'DRAW F(-540,540)' |
    (cd "$work" && VORLIX_PLOT_PNG="$out/plot.png" "$vorlix" M >/dev/null)

# until TEXT — waits until the pane shows TEXT, at most 10 seconds.
until_shown() {
    local i
    for i in $(seq 1 200); do
        tm capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    echo "make_pictures: the screen never showed: $1" >&2
    exit 1
}
# The pane without its trailing blank lines and the blanks at line ends.
capture() { tm capture-pane -p | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

tm new-session -d -x 44 -y 11 -c "$work" \
    "env TERM=tmux-256color VORLIX_PRINTER=printer.txt $vorlix; sleep 60"
until_shown "[d]"
for line in "${tour[@]}"; do
    tm send-keys -l -- "$line"
    tm send-keys Enter
done
until_shown "X    =       6.2831853"
capture >"$out/screen.txt"
socket="vorlix-pictures-$$-2"

tm new-session -d -x 122 -y 18 -c "$work" \
    "env TERM=tmux-256color VORLIX_PRINTER=printer.txt $vorlix; sleep 60"
until_shown "[d]"
tm send-keys -l -- "$function"
tm send-keys Enter
tm send-keys -l -- "DRAW F(-540,540)"
tm send-keys Enter
until_shown "⡀⡀⡀⡀⡀⡀⡀⡀"  # the horizontal axis
capture >"$out/plot.txt"
