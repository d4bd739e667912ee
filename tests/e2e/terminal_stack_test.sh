#!/usr/bin/env bash
# terminal_stack_test.sh — in a real terminal with a small stack limit (and
# without a stack of its own), the deepest evaluations end with their
# message: the calculator goes on with the earlier results kept, and E
# leaves the terminal as it was.
set -euo pipefail
vorlix=${1:?usage: terminal_stack_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

# The calculator under a stack limit: a shell that lowers it and becomes
# vorlix, so that the pid and the exit code are the calculator's own.
# Also where the calculator cannot get a stack of its own: an address
# space of 10 MiB, and (as another user, root passing every limit) a limit
# of one process. Not in a sanitized build, which cannot start in a small
# address space and needs more stack per step than these hold.
real=$vorlix
limits=('-s 512' '-s 1024' '-s 8192')
if ! grep -qa __asan_init "$real"; then
    limits+=('-s 256 -v 10240')
    [ "$(id -u)" = 0 ] && limits+=('nobody -u 1 -s 1024')
fi
for limit in "${limits[@]}"; do
    vorlix="$work/limited"
    as=""
    program=$real
    if [ "${limit#nobody }" != "$limit" ]; then
        limit=${limit#nobody }
        as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
        # A copy nobody may run: the checkout may lie in a folder only its
        # owner may open.
        chmod 711 "$work"
        cp "$real" "$work/shared-vorlix" && chmod 755 "$work/shared-vorlix"
        program=$work/shared-vorlix
    fi
    # Each option its own ulimit; exec, since the limit allows no fork.
    printf '#!/bin/sh\nexec %s bash -c "%s; exec \\"\\$0\\" \\"\\$@\\"" "%s" "$@"\n' \
        "$as" "$(sed 's/ *-/; ulimit -/g; s/^; //' <<<"$limit")" "$program" >"$vorlix"
    chmod +x "$vorlix"
    start 80 24 tmux-256color
    wait_row 4 "[d]"
    send_text "1+1"
    keys Enter
    wait_row 5 "       2"
    send_text 'K()=$$$$$K~(0,$$$$$K~(0,$$$$$K~(0,1)))'
    keys Enter
    send_text "K"
    keys Enter
    wait_for "Fehler: Temp.-Stack-Überlauf"
    send_text "LE+1"
    keys Enter
    until_true eval 'rows | grep -Fxq "$(pad40 "       3")"' || fail "LE lost after the message ($limit KiB)"
    send_text e
    keys Enter
    wait_exit
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") with a $limit KiB stack"
    cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes changed ($limit KiB)"
done
# An address space too small for the full screen: the line mode, or, too
# small even for that, one line and exit 1; never a fault, the terminal's
# modes kept. Several limits, since where the libraries land varies.
if ! grep -qa __asan_init "$real"; then
    for v in 2800 3000 3000 3500 4000 4000 6000; do
        printf '#!/bin/sh\nulimit -v %s\nexec "%s" "$@" 2>"%s/err"\n' "$v" "$real" "$work" >"$vorlix"
        start 80 24 tmux-256color
        # The prompt of the full screen or the line mode, or the end.
        until_true eval 'shows "[d]" || test -s "$work/rc"' || fail "ulimit -v $v: no prompt"
        send_text "1+1"
        keys Enter
        send_text e
        keys Enter
        wait_exit
        rc=$(cat "$work/rc")
        err=$(cat "$work/err")
        case $rc in
            0) [ -z "$err" ] || [ "$err" = "vorlix: not enough memory; continuing in line mode" ] ||
                fail "ulimit -v $v: standard error '$err'" ;;
            1) [ "$err" = "vorlix: not enough memory to start" ] || fail "ulimit -v $v: '$err'" ;;
            *) fail "ulimit -v $v: exit code $rc" ;;
        esac
        cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes changed (ulimit -v $v)"
    done
fi

# The signals reach the calculator's thread: stopped and continued, and
# resized, it goes on; a stop request still ends a computation.
vorlix=$real
start 80 24 tmux-256color '\i=60000' 'F(X)=$SIN(0,X)'
wait_row 4 "[d]"
kill -s STOP "$(vorlix_pid)"
kill -s CONT "$(vorlix_pid)"
tm resize-window -x 90 -y 26
send_text "2+2"
keys Enter
wait_row 5 "       4"
kill -s WINCH "$(vorlix_pid)"
send_text '$F(0,1)'
keys Enter
wait_row 6 "[d] \$F(0,1)"
kill -s TERM "$(vorlix_pid)"
wait_exit
[ "$(cat "$work/rc")" = 143 ] || fail "exit code $(cat "$work/rc") after SIGTERM mid-computation"
cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes changed after SIGTERM"
echo "terminal_stack_test: passed"
