#!/usr/bin/env bash
# robustness_test.sh — hostile input: over-long lines, characters outside the
# accepted set, invalid UTF-8, and the end of input at every wait. Nothing
# may crash or hang; the end of input ends the program with 0.
source "$(dirname "$0")/lib.sh"

long=X=$(printf '1+%.0s' {1..150})1   # 303 characters
expect_transcript "stream mode: a longer line is refused whole" "$long\nX\n" 0 M <<'EOF'
Fehler: Ausdruck zu lang
Fehler: unbekannte Variable
EOF
# The editor takes 79 characters in insert mode and ignores the rest.
expect_session "prompt mode: the editor stops at 79 characters" "$long\n" 0 <<EOF
[d] ${long:0:79}
      39
[d]
EOF
expect_transcript "characters outside the accepted set" '2#3\nä\n\001\002\n2;3\n2+3\n' 0 M <<'EOF'
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
       5
EOF
expect_transcript "invalid UTF-8 bytes are characters, and refused" '\377\376\n2\303\n\300\257\n2+3\n' 0 M <<'EOF'
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
       5
EOF
expect_session "control and extended keys at the prompt do no harm" '\003\t\033\x00\x3c2+3\n' 0 <<'EOF'
[d] 2+3
       5
[d]
EOF

# The end of input while the program waits: for a line, a key in the middle
# of a line, a yes/no answer, the "mehr.." pause, the help window, the help
# editor, the plot, the function editor.
printf 'X=1\r\n' >"$WORK/OLD.clc"
printf '[HILFE]\r\nneu\r\n' >"$WORK/H.clc"
cases=(
    'stream mode, no input|M|'
    'stream mode, at the question|M|SAVE OLD\n'
    'prompt, nothing typed||'
    'prompt, in the middle of a line||2+3'
    'prompt, at the overwrite question||SAVE OLD\n'
    'prompt, at the help question||LOAD H\nLOAD H\n'
    'prompt, at the pause||F(X)=X\nLIST F(1,20,1)\n'
    'prompt, in the help window||?\n'
    'prompt, in the help editor||HEDI\n'
    'prompt, at the plot||DRAW SIN(0,360)\n'
    'prompt, in the function editor||EDFU F\n'
    'prompt, after an extended key prefix||\000'
)
for c in "${cases[@]}"; do
    IFS='|' read -r name args input <<<"$c"
    # shellcheck disable=SC2086  # the arguments are split on purpose
    run_vorlix "$input" $args
    expect_true "end of input: $name (exit $RC, $ERR)" test "$RC" = 0 -a -z "$ERR"
done
expect_file "the unanswered question wrote nothing" OLD.clc 'X=1\r\n'

finish
