#!/usr/bin/env bash
# load_stop_test.sh — a LOAD of a huge file stops at once on SIGINT, SIGTERM
# and SIGHUP, however big the file (sparse files of 4 GiB and 1 TiB, one
# line of NUL bytes): exit code 128 + the signal's number and "Abbruch",
# long before the file could have been read. A huge line between two
# ordinary ones is skipped without being kept.
source "$(dirname "$0")/lib.sh"

# start_vorlix INPUT_FILE ARGS... — the binary in the background in $WORK.
start_vorlix() {
    local input=$1
    shift
    (cd "$WORK" && exec "$VORLIX" "$@" <"$input" >"$WORK/.stdout" 2>"$WORK/.stderr") &
    PID=$!
}
# until_reading NAME — true once the program has the file NAME open (gives
# up after 20 seconds).
until_reading() {
    local i
    for i in $(seq 400); do
        ls -l "/proc/$PID/fd" 2>/dev/null | grep -q "/$1\$" && return 0
        sleep 0.05
    done
    return 1
}
# stop_vorlix SIGNAL — sends SIGNAL and waits for the end, killing the
# program after 20 seconds (exit code 137); sets RC and OUT.
stop_vorlix() {
    local i
    kill -s "$1" "$PID"
    for i in $(seq 400); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -s KILL "$PID" 2>/dev/null
    wait "$PID"
    RC=$?
    OUT=$(cat "$WORK/.stdout")
}

declare -A number=([INT]=2 [TERM]=15 [HUP]=1)
for size in 4G 1T; do
    if ! truncate -s "$size" "$WORK/BIG$size.clc" 2>/dev/null; then
        echo "SKIP: no sparse file of $size here"
        continue
    fi
    printf 'LOAD BIG%s\n2+3\n' "$size" >"$WORK/load.in"
    for signal in INT TERM HUP; do
        start_vorlix "$WORK/load.in" M
        if ! until_reading "BIG$size.clc"; then
            kill -s KILL "$PID"
            wait "$PID"
            fail "SIG$signal, LOAD of $size" "    the file was never opened"
            continue
        fi
        stop_vorlix "$signal"
        expect_true "SIG$signal, LOAD of $size: exit code $RC" test "$RC" = $((128 + number[$signal]))
        expect_true "SIG$signal, LOAD of $size: last line '$OUT'" test "$OUT" = Abbruch
    done
    rm -f "$WORK/BIG$size.clc"
done

# 64 MiB of NUL bytes as the second of three lines: the first 81 count
# (an invalid character), the lines around it load.
printf 'A=1\r\n' >"$WORK/LONG.clc"
truncate -s $((5 + 64 * 1024 * 1024)) "$WORK/LONG.clc"
printf '\r\nB=2\r\n' >>"$WORK/LONG.clc"
run_vorlix 'LOAD LONG\nA+B\nE\n' M
OUT=$(printf '%s\n' "$OUT" | trim_lines)
expect_true "a huge line is skipped: '$OUT'" \
    test "$OUT" = "$(printf 'Fehler: ungültiges Zeichen\n       3')"

finish
