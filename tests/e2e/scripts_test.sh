#!/usr/bin/env bash
# scripts_test.sh — Vorlix in scripts: comment lines, lines too long to
# hold, and --strict, which ends the run at the first failing line with
# exit code 3 and one line on standard error naming it.
source "$(dirname "$0")/lib.sh"

expect_transcript "comments print nothing" '# a note\n  # another\n2+3\nE\n' 0 M <<'EOF'
       5
EOF
expect_transcript "without --strict a failure ends nothing" '2\n1/0\n3\nE\n' 0 M <<'EOF'
       2
Fehler: Division durch 0
       3
EOF

# expect_strict NAME INPUT STDOUT STDERR ARGS... — a --strict run that ends
# with 3: standard output (a printf format, compared without trailing
# blanks) and standard error are compared whole.
expect_strict() {
    local name=$1 input=$2 want_out want_err=$4
    # shellcheck disable=SC2059  # the output is a printf format on purpose
    want_out=$(printf -- "$3" | trim_lines)
    shift 4
    run_vorlix "$input" --strict "$@"
    local out
    out=$(printf '%s\n' "$OUT" | trim_lines)
    if [ "$RC" = 3 ] && [ "$out" = "$want_out" ] && [ "$ERR" = "$want_err" ]; then
        pass
    else
        fail "$name" "    exit code $RC; standard output:
$OUT
    standard error: $ERR"
    fi
}

expect_strict "the first failing line ends the run" '2\n1/0\n3\nE\n' \
    '       2\nFehler: Division durch 0' 'vorlix: line 2 failed: Fehler: Division durch 0' M
# Comments and empty lines are lines of the input; an answer to a question
# takes its line's first character, and the rest of that line is a line.
printf 'X=1\r\n' >"$WORK/W.clc"
expect_strict "lines count as the input has them" '# note\n\nSAVE W\nj\nQ\n' \
    'Datei existiert, überschreiben? (j/n)\nFehler: unbekannte Variable' \
    'vorlix: line 5 failed: Fehler: unbekannte Variable' M
expect_strict "an argument counts among the arguments" 'X=9\n' \
    'Fehler: unbekannte Einstellung' 'vorlix: argument 2 failed: Fehler: unbekannte Einstellung' \
    X=1 '\x=1' M
expect_strict "a line too long to hold fails" "$(printf '1+%.0s' {1..41})1\n2\n" \
    'Fehler: Ausdruck zu lang' 'vorlix: line 1 failed: Fehler: Ausdruck zu lang' M
expect_strict "messages of the shell fail too" '\\h=0\n' \
    'Fehler: ungültige Eingabe' 'vorlix: line 1 failed: Fehler: ungültige Eingabe' M
expect_strict "a failing LOAD" 'LOAD NONE\n' \
    'laden fehlgeschlagen' 'vorlix: line 1 failed: laden fehlgeschlagen' M
# A failing line of a loaded file fails the LOAD line; the rest of the
# file does not run.
printf '# set up\r\nA=1\r\nB=A+C\r\nLIST SIN(0,1,1)\r\n' >"$WORK/BAD.clc"
expect_strict "a failing line inside LOAD" '\nLOAD BAD\nA\n' \
    'Fehler: unbekannte Variable' \
    'vorlix: line 2 failed: Fehler: unbekannte Variable (line 3 of BAD.clc)' M
# Key mode counts the lines confirmed at the prompt; the screen's
# transcript is written before the line on standard error.
read_banner
expect_strict "key mode" '2+3\n1/0\n4\n' \
    "$start_banner"'\n\n[d] 2+3\n       5\n[d] 1/0\nFehler: Division durch 0' \
    'vorlix: line 2 failed: Fehler: Division durch 0'
run_vorlix '1+1\n' --strict E
expect_true "--strict with no failure: exit 0 (rc $RC)" test "$RC" = 0 -a -z "$ERR"

# Lines too long to hold run not at all, from every source; the lines
# around them run.
long=X=$(printf '1+%.0s' {1..41})1
printf 'A=1\r\n%s\r\nB=2\r\n' "$long" >"$WORK/LONG.clc"
expect_transcript "a long line from each source" "$long\nLOAD LONG\nA+B\nX\n" 0 "$long" M <<'EOF'
Fehler: Ausdruck zu lang
Fehler: Ausdruck zu lang
Fehler: Ausdruck zu lang
       3
Fehler: unbekannte Variable
EOF

# What SAVE writes reads back: no comment, no line too long to hold.
printf '# my constants\r\n  # indented\r\nA=2\r\nF(ABCD,EFGH,IJKL)=%s\r\n' \
    "$(printf 'ABCD*EFGH+%.0s' {1..5})IJKL" >"$WORK/IN.clc"
expect_transcript "LOAD then SAVE" 'LOAD IN\nSAVE OUT\nF(1,2,3)\n' 0 M <<'EOF'
      13
EOF
expect_file "SAVE wrote neither" OUT.clc "A=2\r\nF(ABCD,EFGH,IJKL)=$(printf 'ABCD*EFGH+%.0s' {1..5})IJKL\r\n"

finish
