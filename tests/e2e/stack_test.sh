#!/usr/bin/env bash
# stack_test.sh — the deepest evaluations end with a message whatever the
# stack limit (the calculator chooses its own stack), and a crash still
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

# A fatal signal in the middle of a computation: the results before it are
# written out, and the program still dies of the signal (or of the
# sanitizer's abort).
printf '1+1\nH(X)=X\nG(X)=$H(0,X)\nF(X)=$G(0,X)\nK(X)=$F(0,X)\n\\i=1000\nDRAW K(0,1)\n7\n' >"$WORK/.stdin"
(cd "$WORK" && exec "$VORLIX" M <.stdin >.stdout 2>.stderr) &
pid=$!
# The work has begun once the process has read its input; then a moment.
for _ in $(seq 100); do
    [ "$(awk '/^pos:/ {print $2}' "/proc/$pid/fdinfo/0" 2>/dev/null)" != 0 ] && break
    sleep 0.05
done
sleep 0.2
kill -s SEGV "$pid"
wait "$pid"
RC=$?
expect_true "a crash keeps the transcript so far (rc $RC)" \
    test "$(trim_lines <"$WORK/.stdout")" = "       2" -a \( "$RC" = 139 -o "$RC" = 134 -o "$RC" = 1 \)

finish
