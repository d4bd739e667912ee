#!/usr/bin/env bash
# terminal_read_error_test.sh — a read of the terminal that fails (EIO,
# injected by strace on the pane's terminal) ends the full screen and the
# line mode with exit 1 and one line naming it on standard error, after
# the keys read before it were taken, with the terminal's modes as they
# were. Skips without strace.
set -euo pipefail
vorlix=${1:?usage: terminal_read_error_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

if ! strace -qq -o /dev/null -e trace=none true 2>/dev/null; then
    echo "SKIP: strace is missing or cannot trace here"
    exit 0
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
message="vorlix: cannot read standard input: Input/output error"
restored_with_message() {  # $1: what ended
    wait_exit
    [ "$(cat "$work/rc")" = 1 ] || fail "$1: exit code $(cat "$work/rc"), expected 1"
    [ "$(cat "$work/err")" = "$message" ] || fail "$1: standard error '$(cat "$work/err")'"
    cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: terminal modes changed"
}
# The calculator under strace, whose n-th read of the pane's terminal
# fails; standard error (and with a second argument standard output) to
# files.
real=$vorlix
traced() {
    vorlix="$work/traced"
    printf '#!/bin/sh\nexec strace -f -qq -o /dev/null -P "$(tty)" -e inject=read:error=EIO:when=%s "%s" "$@" 2>"%s/err" %s\n' \
        "$1" "$real" "$work" "${2:+>\"$work/out\"}" >"$vorlix"
    chmod +x "$vorlix"
}

# The full screen reads a byte at a time: the third byte fails; the two
# before it reach the line.
traced 3
start 80 24 tmux-256color
wait_row 4 "[d]"
send_text "1+1"
restored_with_message "the full screen"
screen | grep -qF "[d] 1+ " || fail "the keys before the error were not taken"

# The line mode reads a line at a time: the first runs, the second fails.
traced 2 out
start 80 24 tmux-256color
until_true test -e "$work/out" || fail "the line mode did not start"
send_text "1+1"
keys Enter
until_true grep -q " 2 *$" "$work/out" || fail "the first line did not run"
send_text "2+2"
keys Enter
restored_with_message "the line mode"
grep -q " 4 *$" "$work/out" && fail "the line that failed to be read ran"
echo "terminal_read_error_test: passed"
