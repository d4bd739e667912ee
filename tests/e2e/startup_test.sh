#!/usr/bin/env bash
# startup_test.sh — options, command-line lines, banner, prompt, exit codes.
source "$(dirname "$0")/lib.sh"

expect_session "banner, a sum, E" '2+3\nE\n' 0 <<'EOF'
[d] 2+3
       5
[d] E
EOF
expect_session "end of input at the prompt ends with 0" '2+3\n' 0 <<'EOF'
[d] 2+3
       5
[d]
EOF
run_vorlix 'A1=1\nA2=2\nA3=3\nA4=4\nA5=5\nA6=6\nA7=7\nA8=8\nV\n'
expect_true "end of input at a listing's pause ends with 0 after the lines so far" \
    test "$RC" = 0 -a -z "$ERR" -a "$(printf '%s\n' "$OUT" | tail -n 1 | trim_lines)" = "mehr.."
expect_session "the prompt shows the angle mode; empty lines do nothing" 'r\n\ng\n' 0 <<'EOF'
[d] r
[r]
[r] g
[g]
EOF
expect_session "Up recalls the last line from the history" '7*6\n\000H\n' 0 <<'EOF'
[d] 7*6
      42
[d] 7*6
      42
[d]
EOF
expect_session "an argument's value is not printed, the variable exists" 'X\n' 0 X=5 <<'EOF'
[d] X
       5
[d]
EOF
expect_transcript "argument messages come before the banner" '' 0 1/0 QQ <<'EOF'
Fehler: Division durch 0
Fehler: unbekannte Variable
Vorlix V 3.1b
Hilfe: ? <─┘, Ende: e <─┘

[d]
EOF
expect_transcript "argument E ends before the banner" '2+3\n' 0 X=1 E Y=2 </dev/null
expect_transcript "argument M: stream mode without banner" '2+3\nX=7\nE\n8\n' 0 M <<'EOF'
       5
       7
EOF
expect_transcript "arguments run once each, in order" 'C\nB\nA\n' 0 A=1 B=A+1 C=B*10 A=A+100 M <<'EOF'
      20
       2
     101
EOF
expect_transcript "an argument of 81 characters runs" 'X\n' 0 "X=$(printf '1+%.0s' {1..39})1" M <<'EOF'
      40
EOF
expect_transcript "a longer argument is refused whole" 'X\n' 0 "X=$(printf '1+%.0s' {1..60})1" M <<'EOF'
Fehler: Ausdruck zu lang
Fehler: unbekannte Variable
EOF
expect_transcript "an argument with blanks is one line" 'X\n' 0 "X = 2 * 3" M <<'EOF'
       6
EOF
printf 'X=4\r\nF(A)=A*A\r\n' >"$WORK/W.clc"
expect_transcript "LOAD of a workspace as an argument" 'F(X)\n' 0 'LOAD(W)' M <<'EOF'
      16
EOF
expect_transcript "stream mode: a last line without line end counts" '2+3' 0 M <<'EOF'
       5
EOF
expect_transcript "stream mode: M switches back to the prompt" '2\nM\n3\n' 0 M <<'EOF'
       2
[d] 3
       3
[d]
EOF

# Options are looked at before anything runs; the first from the left decides.
for option in -h --help; do
    run_vorlix '' 'SAVE(RAN)' "$option"
    expect_true "$option prints the usage, exits 0 and runs nothing" \
        test "$RC" = 0 -a "${OUT#Usage: vorlix}" != "$OUT" -a ! -e "$WORK/RAN.clc" -a -z "$ERR"
done
for option in -V --version; do
    run_vorlix '' X=1 "$option"
    expect_true "$option prints the version and exits 0" test "$RC" = 0 -a "$OUT" = "Vorlix V 3.1b"
done
run_vorlix '2+3\n' 'SAVE(RAN)' M --frobnicate -h
expect_true "an unknown option: one line on standard error, exit 2, nothing runs" \
    test "$RC" = 2 -a -z "$OUT" -a ! -e "$WORK/RAN.clc" \
    -a "$ERR" = "vorlix: unknown option '--frobnicate'; see 'vorlix --help'"
expect_transcript "after -- every argument is an input line" 'v\n' 0 M -- --x=3 -h <<'EOF'
Fehler: unbekannte Variable
─  Var  ─────────────
LE   =       0
--x  =       3
EOF
expect_transcript "lines that look like options are input lines" '' 0 M - -5 --5 <<'EOF'
Fehler: leere Anweisung
Fehler: leere Anweisung
EOF

finish
