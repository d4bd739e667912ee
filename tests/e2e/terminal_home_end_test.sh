#!/usr/bin/env bash
# terminal_home_end_test.sh — Home and End from every common terminal: each
# sequence a terminal sends for them, raw, reaches the line editor as Home
# and End under each terminal type, also where its terminfo entry names
# "\e[1~" and "\e[4~" Find and Select (vt220, rxvt-unicode).
set -euo pipefail
vorlix=${1:?usage: terminal_home_end_test.sh path/to/vorlix}
source "$(dirname "$0")/terminal_lib.sh"

# Pairs of Home and End sequences, as hexadecimal bytes.
pairs=(
    "1b 5b 31 7e|1b 5b 34 7e"  # \e[1~  \e[4~
    "1b 5b 37 7e|1b 5b 38 7e"  # \e[7~  \e[8~
    "1b 4f 48|1b 4f 46"        # \eOH   \eOF
    "1b 5b 48|1b 5b 46"        # \e[H   \e[F
)
for term in xterm vt220 rxvt-unicode screen tmux linux; do
    infocmp "$term" >/dev/null 2>&1 || { echo "SKIP: no terminfo entry for $term"; continue; }
    start 80 24 "$term"
    wait_row 4 "[d]"
    send_text "ab"
    wait_row 4 "[d] ab"
    line="ab"
    n=0
    for pair in "${pairs[@]}"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        keys -H ${pair%|*}
        send_text "$n"
        line="$n$line"
        wait_row 4 "[d] $line"
        # shellcheck disable=SC2086
        keys -H ${pair#*|}
        send_text "$n"
        line="$line$n"
        wait_row 4 "[d] $line"
    done
    alive || fail "vorlix ended under $term"
    keys C-y
    send_text e
    keys Enter
    wait_exit
done
echo "PASS"
