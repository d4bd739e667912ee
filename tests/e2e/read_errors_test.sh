#!/usr/bin/env bash
# read_errors_test.sh — a read error on standard input (a folder, EIO) ends
# the program with exit 1 and one line naming it on standard error, after
# what was read before it has run (a line it cut off is dropped), in
# stream and in key mode. The injected errors need strace; those cases
# skip without it.
source "$(dirname "$0")/lib.sh"

# A folder as standard input: nothing is read.
read_banner
for mode in M ""; do
    (cd "$WORK" && timeout 20 "$VORLIX" $mode </tmp >.stdout 2>.stderr)
    RC=$?
    want=""
    [ -z "$mode" ] && want=$(printf '%s\n\n[d]' "$start_banner")
    expect_true "a folder as standard input (${mode:-key mode}): rc $RC" test "$RC" = 1 \
        -a "$(trim_lines <"$WORK/.stdout")" = "$want" \
        -a "$(cat "$WORK/.stderr")" = "vorlix: cannot read standard input: Is a directory"
done

if ! strace -qq -o /dev/null -e trace=none true 2>/dev/null; then
    echo "SKIP: strace is missing or cannot trace here"
    finish
    exit
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The n-th read of standard input fails with EIO. The input is small, so
# that the first read takes all of it.
# mode | input | failing read | transcript (a printf format on one line)
banner_format=${start_banner//$'\n'/'\n'}
cases=(
    'M|2+3\n4+5\n|1|'
    'M|2+3\n4+5\n|2|       5\n       9'
    'M|2+3\n4+|2|       5'
    "|2+3\r4+5\r|2|$banner_format"'\n\n[d] 2+3\n       5\n[d] 4+5\n       9\n[d]'
)
for c in "${cases[@]}"; do
    IFS='|' read -r mode input when want <<<"$c"
    printf -- "$input" >"$WORK/.stdin"
    (cd "$WORK" && timeout 20 strace -f -qq -o /dev/null -P "$WORK/.stdin" \
        -e inject=read:error=EIO:when="$when" "$VORLIX" $mode <.stdin >.stdout 2>.stderr)
    RC=$?
    OUT=$(trim_lines <"$WORK/.stdout")
    expect_true "read $when of '$input' fails (${mode:-key mode}): rc $RC, '$OUT'" \
        test "$RC" = 1 -a "$OUT" = "$(printf -- "$want")" \
        -a "$(cat "$WORK/.stderr")" = "vorlix: cannot read standard input: Input/output error"
done

# A partner that writes one line, waits for its answer, then the SAVE:
# the read of the SAVE fails, so the SAVE never runs, and the exit says so.
mkfifo "$WORK/in"
(cd "$WORK" && exec timeout 20 strace -f -qq -o /dev/null -P "$WORK/in" -e inject=read:error=EIO:when=2 \
    "$VORLIX" M <in >.stdout 2>.stderr) &
pid=$!
exec 3>"$WORK/in"
printf '2\n' >&3
for _ in $(seq 400); do
    grep -q '^ *2' "$WORK/.stdout" && break
    sleep 0.05
done
printf 'SAVE W\n' >&3
wait "$pid"
RC=$?
exec 3>&-
expect_true "a failed read before SAVE: rc $RC, no file" test "$RC" = 1 \
    -a "$(trim_lines <"$WORK/.stdout")" = "       2" -a ! -e "$WORK/W.clc" \
    -a "$(cat "$WORK/.stderr")" = "vorlix: cannot read standard input: Input/output error"

finish
