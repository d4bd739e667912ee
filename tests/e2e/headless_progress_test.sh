#!/usr/bin/env bash
# headless_progress_test.sh — a script's transcript never carries progress:
# the same bytes with VORLIX_PROGRESS unset, set to 1 or to anything else,
# and standard error stays empty when it is not a terminal. With
# VORLIX_PROGRESS=1 and standard error a terminal, long work writes one
# line there that a carriage return rewrites, with rising figures, and
# blanks it when the work ends. The test sets VORLIX_PROGRESS_DELAY=0, so
# that every change of the figures shows however fast the machine is, and
# the work can stay short.
set -euo pipefail
vorlix=$(realpath "${1:?usage: headless_progress_test.sh path/to/vorlix}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export VORLIX_PRINTER=printer.txt
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A nested plot, a value table and the LOAD of a workspace, each of many
# work ticks, then their results.
python3 - <<'EOF'
with open("big.clc", "w", newline="") as f:
    f.write("\\i=20\r\n")
    for i in range(20000):
        f.write(f"A=$H(0,{i % 7 + 3})\r\n")
lines = ["H(X)=X", "G(X)=$H(0,X)", "F(X)=$G(0,X)", "K(X)=$F(0,X)", "\\i=20",
         "DRAW K(0,1)", "x", "L(X)=$G(0,X)", "\\i=40", "LIST L(1,2500,1)",
         "LOAD big", "A", "E"]
with open("input.txt", "w") as f:
    f.write("\n".join(lines) + "\n")
# A shorter run: one plot.
with open("short.txt", "w") as f:
    f.write("\n".join(lines[:4] + ["\\i=15", "DRAW K(0,1)", "x", "E"]) + "\n")
EOF
export VORLIX_PROGRESS_DELAY=0

timeout 120 "$vorlix" M <input.txt >plain.out 2>plain.err || fail "the plain run failed"
[ ! -s plain.err ] || fail "standard error without the variable: $(cat plain.err)"
grep -q "^ *4.5 *$" plain.out || fail "the workspace did not load: $(tail -3 plain.out)"
timeout 120 "$vorlix" M <short.txt >short.out 2>/dev/null || fail "the short run failed"
for value in 1 yes; do
    VORLIX_PROGRESS=$value timeout 120 "$vorlix" M <short.txt >asked.out 2>asked.err ||
        fail "the run with VORLIX_PROGRESS=$value failed"
    cmp -s short.out asked.out || fail "VORLIX_PROGRESS=$value changed the transcript"
    [ ! -s asked.err ] || fail "progress on a standard error that is no terminal ($value)"
done

# Standard error a terminal: the output of `script` is what reached it.
if ! command -v script >/dev/null; then
    echo "SKIP: script(1) is not installed"
    exit 0
fi
VORLIX_PROGRESS=1 timeout 120 script -qec "$vorlix M <input.txt >tty.out" /dev/null >tty.err ||
    fail "the run with standard error a terminal failed"
cmp -s plain.out tty.out || fail "progress on a terminal changed the transcript"
python3 - <<'EOF' || fail "the progress on the terminal: $(od -c tty.err | head -20)"
import re, sys
text = open("tty.err", encoding="utf-8", newline="").read()
assert "\n" not in text.replace("\r\n", ""), "a line end in the progress"
shown = [s for s in text.split("\r") if s.strip()]
for word, pattern in (("DRAW", r"DRAW +(\d+) %"), ("LIST", r"LIST +([\d.]+) von 2.500"),
                      ("LOAD", r"LOAD +(\d+) %")):
    seen = [s for s in shown if s.startswith(word)]
    assert len(seen) >= 2, f"{word} shown {len(seen)} times"
    assert len({len(s) for s in seen}) == 1, f"{word} changed its width: {seen}"
    figures = [int(re.fullmatch(pattern, s).group(1).replace(".", "")) for s in seen]
    assert figures == sorted(figures) and figures[-1] > figures[0], f"{word}: {figures}"
# Every line is blanked once its work has ended: the last write is blanks.
assert text.endswith("\r") and text.split("\r")[-2].strip() == "", "the last progress stays"
EOF
echo "PASS"
