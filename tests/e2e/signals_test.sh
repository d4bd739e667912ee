#!/usr/bin/env bash
# signals_test.sh — SIGINT, SIGTERM and SIGHUP end a headless run in order:
# mid-computation, while a read blocks, mid-SAVE and mid-LOAD of a huge
# file, with exit code 128 + the signal's number, the transcript so far
# written out, the workspace file old or new and whole, and no temporary
# file left behind.
source "$(dirname "$0")/lib.sh"

# start_vorlix INPUT_FILE ARGS... — runs the binary in the background in
# $WORK with standard input from INPUT_FILE; sets PID.
start_vorlix() {
    local input=$1
    shift
    (cd "$WORK" && exec "$VORLIX" "$@" <"$input" >"$WORK/.stdout" 2>"$WORK/.stderr") &
    PID=$!
}
# wait_for PATTERN — true once standard output has a line matching PATTERN
# (gives up after 20 seconds).
wait_for() {
    local i
    for i in $(seq 400); do
        grep -q -- "$1" "$WORK/.stdout" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}
# stop_vorlix SIGNAL — sends SIGNAL and waits for the end (killing the
# program after 20 seconds); sets RC and OUT.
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
# expect_end NAME RC LAST — the exit code and the last line of the transcript.
expect_end() {
    local last
    last=$(printf '%s\n' "$OUT" | tail -n 1 | trim_lines)
    if [ "$RC" != "$2" ]; then
        fail "$1" "    exit code $RC, expected $2"
    elif [ "$last" != "$3" ]; then
        fail "$1" "    last line '$last', expected '$3'"
    elif [ -n "$(ls -A "$WORK" | grep -v '^\.std' | grep '^\.')" ]; then
        fail "$1" "    debris: $(ls -A "$WORK")"
    else
        pass
    fi
}

declare -A number=([INT]=2 [TERM]=15 [HUP]=1)

# A plot whose samples take minutes: the signal stops the sampling.
printf 'H(X)=X\nG(X)=$H(0,X)\nF(X)=$G(0,X)\nK(X)=$F(0,X)\n\\i=1000\nDRAW K(0,1)\n7\n' >"$WORK/draw.in"
# A value table without end.
printf 'F(X)=X\nLIST F(0,1E30)\n7\n' >"$WORK/list.in"
mkfifo "$WORK/pipe"
for signal in INT TERM HUP; do
    rc=$((128 + number[$signal]))
    # Nothing is written while input is ready and the work goes on: the
    # signal comes at some moment of the sampling.
    start_vorlix "$WORK/draw.in" M
    sleep 0.3
    stop_vorlix "$signal"
    expect_end "SIG$signal mid-computation" "$rc" Abbruch

    start_vorlix "$WORK/list.in" M
    wait_for '^      10 '
    stop_vorlix "$signal"
    expect_end "SIG$signal mid-listing" "$rc" Abbruch

    # The answer to the first line is written out before the read blocks.
    start_vorlix "$WORK/pipe" M
    exec 3>"$WORK/pipe"
    printf '2+3\n' >&3
    wait_for '^       5'
    stop_vorlix "$signal"
    exec 3>&-
    expect_end "SIG$signal while a read blocks" "$rc" "       5"
done

# Many SAVEs of A=2 over a file holding A=1: wherever the signal comes, the
# file is one of the two, whole.
{
    printf 'A=2\n'
    for i in $(seq 3000); do printf 'SAVE W\nj\n'; done
} >"$WORK/save.in"
for signal in INT TERM HUP; do
    printf 'A=1\r\n' >"$WORK/W.clc"
    start_vorlix "$WORK/save.in" M
    sleep 0.3  # a SAVE takes some milliseconds: the signal comes amid them
    stop_vorlix "$signal"
    content=$(od -An -c "$WORK/W.clc" | tr -s ' ')
    expect_true "SIG$signal mid-SAVE: exit code $RC" test "$RC" = $((128 + number[$signal]))
    expect_true "SIG$signal mid-SAVE: the file is whole ($content)" \
        test "$content" = " A = 1 \r \n" -o "$content" = " A = 2 \r \n"
    expect_true "SIG$signal mid-SAVE: no temporary file" test -z "$(ls -A "$WORK" | grep '^\.W')"
done


# A LOAD of a huge sparse file (4 GiB and 1 TiB, one line of NUL bytes)
# stops at once, long before the file could have been read.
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
for size in 4G 1T; do
    if ! truncate -s "$size" "$WORK/BIG$size.clc" 2>/dev/null; then
        echo "SKIP: no sparse file of $size here"
        continue
    fi
    printf 'LOAD BIG%s\n2+3\n' "$size" >"$WORK/load.in"
    for signal in INT TERM HUP; do
        start_vorlix "$WORK/load.in" M
        until_reading "BIG$size.clc" || fail "SIG$signal mid-LOAD of $size" "    the file was never opened"
        stop_vorlix "$signal"
        expect_end "SIG$signal mid-LOAD of $size" $((128 + number[$signal])) Abbruch
    done
    rm -f "$WORK/BIG$size.clc"
done

# 64 MiB of NUL bytes as the second of three lines: too long to run, it is
# refused whole; the lines around it load.
printf 'A=1\r\n' >"$WORK/LONG.clc"
truncate -s $((5 + 64 * 1024 * 1024)) "$WORK/LONG.clc"
printf '\r\nB=2\r\n' >>"$WORK/LONG.clc"
run_vorlix 'LOAD LONG\nA+B\nE\n' M
OUT=$(printf '%s\n' "$OUT" | trim_lines)
expect_true "a huge line is refused: '$OUT'" \
    test "$OUT" = "$(printf 'Fehler: Ausdruck zu lang\n       3')"

finish
