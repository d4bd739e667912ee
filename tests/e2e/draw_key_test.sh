#!/usr/bin/env bash
# draw_key_test.sh — the plot in a headless run: the key that ends it stays
# waiting, the plot itself leaves no text, and a function defined nowhere
# gives only its message.
set -euo pipefail
vorlix=${1:?usage: draw_key_test.sh path/to/vorlix}
fail() { echo "FAIL: $*" >&2; exit 1; }

# Key mode: the "2" that ends the plot's wait is the first key of the next
# line, so the line reads 2+3, not +3.
out=$(printf 'DRAW SIN(0,360)\n2+3\nE\n' | timeout 20 "$vorlix") || fail "exit $?"
grep -Fxq '[d] DRAW SIN(0,360)' <<<"$out" || fail "no DRAW line in: $out"
grep -Fxq '[d] 2+3' <<<"$out" || fail "the key was taken by the plot: $out"
grep -Eq '^ *5 *$' <<<"$out" || fail "2+3 not evaluated: $out"
[ "$(grep -c 'nicht definiert' <<<"$out")" = 0 ] || fail "DRAW found nothing: $out"

# Stream mode: the whole output of a plot is nothing; undefined everywhere
# is the message alone, and the screen mode is not touched.
out=$(printf 'DRAW SIN(0,360)\n\nDRAW SQRT(-2,-1)\nE\n' | timeout 20 "$vorlix" M) || fail "exit $?"
expected='Funkt. im ges. Bereich nicht definiert'
[ "$(grep -v '^$' <<<"$out" | grep -v '^Fehler' || true)" = "$expected" ] ||
    fail "stream output: $out"

# The end of input during the plot's wait ends the program with 0.
printf 'DRAW SIN(0,360)\n' | timeout 20 "$vorlix" M >/dev/null || fail "exit $? at end of input"
echo "PASS"
