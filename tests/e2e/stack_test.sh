#!/usr/bin/env bash
# stack_test.sh — the deepest evaluations end with a message whatever the
# stack limit (the calculator chooses its own stack), also where no stack
# of its own can be had (address space, process limit), and a crash still
# writes out the transcript gathered so far.
source "$(dirname "$0")/lib.sh"

# Numerical methods that evaluate themselves, a function without
# parameters that names itself, and the deepest legitimate recursion.
cases=(
    'K()=$K(0,1)\nK\n|Fehler: Temp.-Stack-Überlauf'
    'K()=$$$$$K~(0,$$$$$K~(0,$$$$$K~(0,1)))\nK\n|Fehler: Temp.-Stack-Überlauf'
    'K()=$$$$$K~($$$$$K~($$$$$K~($$$$$K~($$$$$K~(0,1),1),1),1),1)\nK\n|Fehler: Temp.-Stack-Überlauf'
    "K()=%%%%%%%%%%K'(0,%%%%%%%%%%K'(0,1))\nK\n|Fehler: Temp.-Stack-Überlauf"
    'A()=B\nB()=C\nC()=$$$$$A~(0,$$$$$A~(0,1))\nA\n|Fehler: Temp.-Stack-Überlauf'
    'K()=K+1\nK\n|Fehler: Temp.-Stack-Überlauf'
    'F(X)=IF(X<1,1,X*F(X-1))\nF(10)\n| 3628800'
)
for limit in 512 1024 8192; do
    for c in "${cases[@]}"; do
        input=${c%|*}
        want=${c##*|}
        # shellcheck disable=SC2059  # the input is a printf format on purpose
        printf -- "1+1\n$input" >"$WORK/.stdin"
        (cd "$WORK" && ulimit -s "$limit" && timeout 60 "$VORLIX" M <.stdin >.stdout 2>.stderr)
        RC=$?
        actual=$(trim_lines <"$WORK/.stdout")
        expected=$(printf '       2\n%s' "$want")
        expect_true "stack $limit KiB: $input" test "$RC" = 0 -a "$actual" = "$expected"
    done
done

# Where the calculator cannot get a stack of its own (an address space too
# small, a limit of one process), it runs on the stack it has and ends the
# same nesting with the same message, never with a fault. A sanitized build
# cannot start in a limited address space and needs more stack per step
# than 1 MiB holds: there only the process limit with the usual stack runs.
sanitized=false
grep -qa __asan_init "$VORLIX" && sanitized=true
limits=('-s 256 -v 10240' '-s 1024 -v 10240' '-s unlimited -v 20000')
as_nobody=('-u 1 -s 256' '-u 1 -s 1024' '-u 1 -s 8192' '-u 1 -s 256 -v 10240')
if $sanitized; then
    limits=()
    as_nobody=('-u 1 -s 8192' '-u 1 -s unlimited')
fi
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: the process limit (ulimit -u) needs root to run as another user"
    as_nobody=()
fi
# nobody runs a copy of the program in the scratch folder, which it may
# enter: the checkout may lie in a folder only its owner may open.
if [ ${#as_nobody[@]} -gt 0 ]; then
    chmod 711 "$WORK"
    cp "$VORLIX" "$WORK/vorlix" && chmod 755 "$WORK/vorlix"
fi
# limited LIMITS USER — the case in $WORK/.stdin under `ulimit LIMITS` as
# USER (root, or nobody, for whom a process limit holds); sets RC and OUT.
limited() {
    local -a as=()
    local program=$VORLIX
    [ "$2" = nobody ] && as=(setpriv --reuid=nobody --regid=nogroup --clear-groups) program=$WORK/vorlix
    # Each option its own ulimit; exec, since the limit allows no fork.
    local set=${1//-/;ulimit -}
    (cd "$WORK" && ASAN_OPTIONS=detect_leaks=0 timeout 60 "${as[@]}" \
        bash -c "${set#;}; exec \"\$0\" M" "$program" <.stdin >.stdout 2>.stderr)
    RC=$?
    OUT=$(trim_lines <"$WORK/.stdout")
}
for limit in "${limits[@]}" "${as_nobody[@]/#/nobody:}"; do
    user=root
    [ "${limit#nobody:}" != "$limit" ] && user=nobody
    for c in "${cases[@]}"; do
        input=${c%|*}
        # shellcheck disable=SC2059  # the input is a printf format on purpose
        printf -- "1+1\n$input" >"$WORK/.stdin"
        limited "${limit#nobody:}" "$user"
        expected=$(printf '       2\n%s' "${c##*|}")
        expect_true "$user, ulimit ${limit#nobody:}: $input (rc $RC: $OUT)" \
            test "$RC" = 0 -a "$OUT" = "$expected" -a ! -s "$WORK/.stderr"
    done
done

# An address space too small for the start: one line and exit 1, or, where
# the start got its memory, the calculator with as little stack as the
# space leaves (the nesting then ends with the message sooner). Never a
# fault. The deepest case, at several limits, since where the libraries
# land varies from run to run.
if ! $sanitized; then
    printf -- '1+1\nK()=$$$$$K~($$$$$K~($$$$$K~($$$$$K~($$$$$K~(0,1),1),1),1),1)\nK\n' >"$WORK/.stdin"
    for v in 2800 3000 3000 3000 3200 3500 4000 6000; do
        limited "-v $v" root
        ERR=$(cat "$WORK/.stderr")
        if [ "$RC" = 1 ]; then
            expect_true "ulimit -v $v: no memory to start" \
                test -z "$OUT" -a "$ERR" = "vorlix: not enough memory to start"
        else
            bad=$(grep -cvx -e '       2' -e 'Fehler: Temp.-Stack-Überlauf' <<<"$OUT")
            expect_true "ulimit -v $v: runs (rc $RC: $OUT | $ERR)" \
                test "$RC" = 0 -a "$bad" = 0 -a -z "$ERR"
        fi
    done
fi

# A fatal signal in the middle of a computation: the results before it are
# written out, and the program still dies of the signal (or of the
# sanitizer's abort).
# The input comes through a pipe the test holds open: first 1+1, whose
# answer is written out before the program waits for more, then the plot,
# signalled once the program has used processor time on it.
mkfifo "$WORK/.fifo"
(cd "$WORK" && exec "$VORLIX" M <.fifo >.stdout 2>.stderr) &
pid=$!
exec 3>"$WORK/.fifo"
printf '1+1\n' >&3
for _ in $(seq 400); do
    grep -q "2" "$WORK/.stdout" 2>/dev/null && break
    sleep 0.05
done
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat" 2>/dev/null || echo 0; }
idle=$(ticks)
printf 'H(X)=X\nG(X)=$H(0,X)\nF(X)=$G(0,X)\nK(X)=$F(0,X)\n\\i=60000\nDRAW K(0,1)\n' >&3
for _ in $(seq 400); do
    [ "$(ticks)" -gt "$idle" ] && break
    sleep 0.05
done
kill -s SEGV "$pid"
wait "$pid"
RC=$?
exec 3>&-
expect_true "a crash keeps the transcript so far (rc $RC)" \
    test "$(trim_lines <"$WORK/.stdout")" = "       2" -a \( "$RC" = 139 -o "$RC" = 134 -o "$RC" = 1 \)

finish
