#!/usr/bin/env bash
# signals_test.sh — every signal whose default ends the process (SIGINT,
# SIGTERM, SIGHUP, SIGXCPU, SIGUSR1, the real-time signals, ...) ends a
# headless run in order: mid-computation, mid-listing, while a read
# blocks, mid-SAVE and mid-LOAD of a huge file, with exit code 128 + the
# signal's number, the transcript so far written out, the workspace file
# old or new and whole, and no temporary file left behind. A slow reader
# gets a prefix of the whole transcript, cut at a line end, whatever moment
# the signal comes at. Under a file-size limit SAVE fails and keeps the old
# file; under a CPU-time limit the run ends with 152.
source "$(dirname "$0")/lib.sh"

# Every ending signal by name, the real-time ones by number.
ENDING="HUP INT TRAP USR1 USR2 PIPE ALRM TERM STKFLT XCPU VTALRM PROF IO PWR SYS"
ENDING+=" $(seq -s ' ' "$(kill -l RTMIN)" "$(kill -l RTMAX)")"
# signal_number NAME_OR_NUMBER
signal_number() { case $1 in [0-9]*) echo "$1" ;; *) kill -l "$1" ;; esac; }

# start_vorlix INPUT_FILE ARGS... — runs the binary in the background in
# $WORK with standard input from INPUT_FILE; sets PID.
start_vorlix() {
    local input=$1
    shift
    # With every signal at its default, whatever the test runner ignores.
    (cd "$WORK" && exec env --default-signal "$VORLIX" "$@" <"$input" >"$WORK/.stdout" 2>"$WORK/.stderr") &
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
# cpu_ticks PID — the processor time the process has used, in clock ticks;
# computing PID SINCE — true once that is a fifth of a second beyond SINCE
# (a wait for input uses none, so the work is under way then).
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }
computing() { [ "$(cpu_ticks "$1")" -ge $(($2 + $(getconf CLK_TCK) / 5)) ] 2>/dev/null; }
# until_true COMMAND... — true once COMMAND succeeds (gives up after 20
# seconds).
until_true() {
    local i
    for i in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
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

# A plot whose samples take hours, its definitions read first: the signal
# comes once the sampling is under way, and stops it.
printf 'H(X)=X\nG(X)=$H(0,X)\nF(X)=$G(0,X)\nK(X)=$F(0,X)\n\\i=1000\n1+1\n' >"$WORK/draw.in"
# A value table without end.
printf 'F(X)=X\nLIST F(0,1E30)\n7\n' >"$WORK/list.in"
mkfifo "$WORK/pipe"
for signal in $ENDING; do
    rc=$((128 + $(signal_number "$signal")))
    case $signal in
        INT | TERM | HUP)
            start_vorlix "$WORK/pipe" M
            exec 3>"$WORK/pipe"
            cat "$WORK/draw.in" >&3
            wait_for '^       2'  # all read: the program waits for more
            idle=$(cpu_ticks "$PID")
            printf 'DRAW K(0,1)\n7\n' >&3
            until_true computing "$PID" "$idle" || fail "SIG$signal mid-computation" "    no work"
            stop_vorlix "$signal"
            exec 3>&-
            expect_end "SIG$signal mid-computation" "$rc" Abbruch
            ;;
    esac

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

# A slow reader: the program blocks in a write, the signal comes, and
# only then the reader starts. Whatever the moment, standard output holds
# a prefix of the whole transcript, cut at a line end (the row being
# computed may end after its x), followed by nothing but "Abbruch".
printf '\\i=2000\nH(X)=X\nG(X)=$H(0,X)\n1+1\nLIST G(1,30000,1)\n' >"$WORK/slow.in"
(cd "$WORK" && timeout 300 "$VORLIX" M <slow.in >slow.whole)
# is_prefix STOPPED WHOLE — the rule above.
is_prefix() {
    python3 - "$1" "$2" <<'PYTHON'
import sys
stopped = open(sys.argv[1], encoding="utf-8").read()
whole = open(sys.argv[2], encoding="utf-8").read().split("\n")
if stopped and not stopped.endswith("\n"):
    sys.exit(f"not cut at a line end: {stopped[-40:]!r}")
lines = stopped.split("\n")[:-1]
if lines and lines[-1] == "Abbruch":
    lines.pop()
for i, line in enumerate(lines):
    last = i == len(lines) - 1
    if line != whole[i] and not (last and whole[i].startswith(line.rstrip()) and line.strip()):
        sys.exit(f"line {i + 1} is {line!r}, the whole run has {whole[i]!r}")
PYTHON
}
# blocked PID — true while the process sleeps in a system call: with its
# input a file, only in a write that the pipe cannot take.
blocked() { [ "$(awk '{ sub(/.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null)" = S ]; }
# slow_run SIGNAL MOMENT READER — the program into READER (a command that
# writes what it reads to slow.out), SIGNAL after MOMENT (seconds, or
# "blocked": once the program waits for the reader), then the file go;
# checks the rule above.
slow_run() {
    rm -f "$WORK/go" "$WORK/slow.pid" "$WORK/slow.out"
    (cd "$WORK" && sh -c 'echo $$ >slow.pid; exec env --default-signal "$0" M <slow.in 2>/dev/null' \
        "$VORLIX" | sh -c "$3") &
    local reader=$! i
    for i in $(seq 400); do [ -s "$WORK/slow.pid" ] && break; sleep 0.05; done
    if [ "$2" = blocked ]; then
        until_true blocked "$(cat "$WORK/slow.pid")" || fail "SIG$1 into '$3'" "    never blocked"
    else
        sleep "$2"
    fi
    kill -s "$1" "$(cat "$WORK/slow.pid")"
    touch "$WORK/go"
    wait "$reader"
    local why
    why=$(is_prefix "$WORK/slow.out" "$WORK/slow.whole" 2>&1)
    expect_true "SIG$1 at $2 into '$3': $why" test -z "$why"
}
# Whatever the moment: amid the work or blocked in a write.
for moment in 0.05 0.2 0.4 0.7 blocked; do
    for signal in INT TERM HUP; do
        slow_run "$signal" "$moment" 'until [ -e go ]; do sleep 0.02; done; cat >slow.out'
    done
done
# A reader that takes little at a time, and one that takes nothing for
# longer than the program waits for it once the signal came (two
# seconds): the transcript still ends at a line end.
slow_run TERM 0.3 'python3 -c "
import sys, time
with open(\"slow.out\", \"wb\") as out:
    while block := sys.stdin.buffer.read1(700):
        out.write(block)
        time.sleep(0.001)"'
slow_run TERM blocked 'until [ -e go ]; do sleep 0.02; done; sleep 3; cat >slow.out'

# Limits: the CPU time (SIGXCPU) ends the work in order, with the answers
# before it kept; past the file-size limit (SIGXFSZ ignored) a SAVE fails
# and leaves the old file whole with nothing beside it, and a transcript
# into a file fails like a full disk.
(cd "$WORK" && ulimit -S -t 1 &&
    printf '2+2\n\\i=60000\nF(X)=$SIN(0,X)\n$F(0,1)\n' | "$VORLIX" M >.stdout 2>.stderr)
RC=$?
OUT=$(cat "$WORK/.stdout")
expect_end "ulimit -t: SIGXCPU mid-integral" 152 Abbruch
expect_true "ulimit -t: the answer before it is kept" grep -qx '       4 *' "$WORK/.stdout"
{
    for name in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
        printf '%s(X)=X*2+SIN(X)*COS(X)+X^2/3+1.234567+X*X*X/7+ABS(X)-SQR(X)+1/3*X\n' "$name"
    done
    printf 'SAVE BIGW\nj\n3*3\n'
} >"$WORK/bigw.in"
for old in none 'A=1'; do
    rm -f "$WORK/BIGW.clc"
    [ "$old" = none ] || printf '%s\r\n' "$old" >"$WORK/BIGW.clc"
    (cd "$WORK" && ulimit -f 1 && "$VORLIX" M <bigw.in 2>.stderr | cat >.stdout)
    OUT=$(cat "$WORK/.stdout")
    RC=0
    expect_end "ulimit -f: SAVE over $old" 0 "       9"
    expect_true "ulimit -f: SAVE over $old says it failed" grep -qx 'speichern fehlgeschlagen' "$WORK/.stdout"
    if [ "$old" = none ]; then
        expect_true "ulimit -f: no file made" test ! -e "$WORK/BIGW.clc"
    else
        expect_true "ulimit -f: the old file is whole" test "$(cat "$WORK/BIGW.clc")" = "$(printf 'A=1\r')"
    fi
done
(cd "$WORK" && ulimit -f 1 && printf 'LIST ABS(1,200,1)\n' | "$VORLIX" M >.stdout 2>.stderr)
RC=$?
expect_true "ulimit -f: a transcript into a file fails (rc $RC)" test "$RC" = 1
expect_true "ulimit -f: one line on standard error" \
    test "$(cat "$WORK/.stderr")" = "vorlix: cannot write standard output: File too large"

# SAVEs of A=2 over a file holding A=1 without end (yes types them): once
# the first is in place the signal comes amid the others, and wherever it
# comes the file is one of the two, whole.
for signal in INT TERM HUP; do
    printf 'A=1\r\n' >"$WORK/W.clc"
    rm -f "$WORK/saves"
    mkfifo "$WORK/saves"
    { printf 'A=2\n' && exec env --default-signal yes "$(printf 'SAVE W\nj')"; } >"$WORK/saves" &
    typist=$!
    start_vorlix "$WORK/saves" M
    until_true grep -q 'A=2' "$WORK/W.clc" || fail "SIG$signal mid-SAVE" "    no SAVE done"
    stop_vorlix "$signal"
    wait "$typist"
    content=$(od -An -c "$WORK/W.clc" | tr -s ' ')
    expect_true "SIG$signal mid-SAVE: exit code $RC" test "$RC" = $((128 + $(signal_number "$signal")))
    expect_true "SIG$signal mid-SAVE: the file is whole ($content)" \
        test "$content" = " A = 1 \r \n" -o "$content" = " A = 2 \r \n"
    expect_true "SIG$signal mid-SAVE: no temporary file" test -z "$(ls -A "$WORK" | grep '^\.W')"
done
rm -f "$WORK/saves"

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
        expect_end "SIG$signal mid-LOAD of $size" $((128 + $(signal_number "$signal"))) Abbruch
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
