#!/usr/bin/env bash
# exit_codes_test.sh — lost output is no success: a standard output that
# cannot be written ends a headless run with one line on standard error and
# exit code 1, also in the middle of long work and for the answers to
# --help and --version; a reader that closes the pipe early ends it
# quietly with 141.
source "$(dirname "$0")/lib.sh"

# run_into TARGET INPUT ARGS... — as run_vorlix, with standard output into TARGET.
run_into() {
    local target=$1 input=$2
    shift 2
    # shellcheck disable=SC2059  # the input is a printf format on purpose
    printf -- "$input" >"$WORK/.stdin"
    (cd "$WORK" && timeout 20 "$VORLIX" "$@" <.stdin >"$target" 2>.stderr)
    RC=$?
    ERR=$(cat "$WORK/.stderr")
}

full_disk='vorlix: cannot write standard output: No space left on device'
if [ -w /dev/full ]; then
    run_into /dev/full '2+2\n' M
    expect_true "a full disk at the end: exit 1 (rc $RC)" test "$RC" = 1 -a "$ERR" = "$full_disk"
    # The listing would take minutes; its lines go nowhere, so it stops.
    run_into /dev/full 'LIST K(0,1E9,1)\n' M 'K(X)=X'
    expect_true "a full disk stops long work: exit 1 (rc $RC)" test "$RC" = 1 -a "$ERR" = "$full_disk"
    run_into /dev/full '1+1\n' E
    expect_true "E with nothing to write: exit 0 (rc $RC)" test "$RC" = 0 -a -z "$ERR"
    # The answers to the options, as the transcript.
    for option in --help -h --version -V; do
        run_into /dev/full '' "$option"
        expect_true "$option into a full disk: exit 1 (rc $RC, '$ERR')" \
            test "$RC" = 1 -a "$ERR" = "$full_disk"
    done
fi

# A reader that takes one line and goes away, with SIGPIPE as it comes and
# with SIGPIPE ignored: 141 without a word.
seq 1 200000 | sed 's/$/+1/' >"$WORK/many.in"
for pipe_signal in default ignored; do
    if [ $pipe_signal = ignored ]; then trap '' PIPE; fi
    (cd "$WORK" && timeout 20 "$VORLIX" M <many.in 2>.stderr | head -n 1 >.first
     echo "${PIPESTATUS[0]}" >.rc)
    trap - PIPE
    RC=$(cat "$WORK/.rc")
    first=$(cat "$WORK/.first")
    expect_true "head -1 with SIGPIPE $pipe_signal: 141 (rc $RC)" \
        test "$RC" = 141 -a -z "$(cat "$WORK/.stderr")" -a "$(printf '%s' "$first" | trim_lines)" = "       2"
done

finish
