#!/usr/bin/env bash
# printer_test.sh — the printer echo end to end: what reaches the printer,
# and a destination that fails (a directory, a command that went away). A
# failure shows "Druckerproblem" on the screen, loses nothing of the
# calculator's own output and never ends the program.
source "$(dirname "$0")/lib.sh"

# Ctrl-P switches the echo; the prompt never reaches the printer, a confirmed
# line does unless Ctrl-P came right before Enter.
expect_session "the echo prints lines and results, never the prompt" '\x102+3\nLIST SIN(0,30,30)\n4\x10\n5\n' 0 <<'EOF'
[d] 2+3
       5
[d] LIST SIN(0,30,30)
       0                0
      30                0.5
[d] 4
       4
[d] 5
       5
[d]
EOF
expect_file "the printer got lines and results" printer.txt \
    '2+3\n       5        \nLIST SIN(0,30,30)\n       0                0        \n      30                0.5      \n'

mkdir "$WORK/printer.dir"
VORLIX_PRINTER="$WORK/printer.dir" expect_session "a directory: each line shows the problem" \
    '\x102+3\nLIST SIN(0,30,30)\nX=1\n' 0 <<'EOF'
[d] 2+3
       5
Druckerproblem
[d] LIST SIN(0,30,30)
       0                0
Druckerproblem
      30                0.5
Druckerproblem
[d] X=1
       1
Druckerproblem
[d]
EOF

# The command waits until the text is in its pipe, then goes away without
# reading it: the line it was started for is lost with the problem shown at
# once, and so is every later result line: no new command swallows the
# lines silently. (Should the command not start within the second the
# printer waits, the line is lost the same way.)
printf '\x10x\n1\n2\n' >"$WORK/.stdin"
leaves='python3 -c "
import fcntl, struct, termios, time
while not struct.unpack(\"i\", fcntl.ioctl(0, termios.FIONREAD, bytes(4)))[0]:
    time.sleep(0.005)"'
(cd "$WORK" && VORLIX_PRINTER="|$leaves" timeout 20 "$VORLIX" <.stdin >.stdout 2>.stderr)
RC=$?
read_banner
expected=$(printf '%s\n\n[d] x\nFehler: unbekannte Variable\nDruckerproblem\n[d] 1\n       1\nDruckerproblem\n[d] 2\n       2\nDruckerproblem\n[d]' "$start_banner")
actual=$(trim_lines <"$WORK/.stdout")
if [ "$actual" = "$expected" ] && [ "$RC" = 0 ]; then
    pass
else
    fail "a command that went away" "$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")) rc=$RC"
fi

# A command that ends without reading, or that the shell cannot find, is a
# failure from the first line on, however fast the lines come; a shell's
# 127 is also named at the end.
for printer in '|true' '|nonexistentcmd'; do
    VORLIX_PRINTER=$printer run_vorlix '\x102+3\n4\n'
    expect_true "$printer: every printed line shows the problem" test "$RC" = 0 -a \
        "$(printf '%s\n' "$OUT" | trim_lines)" = \
        "$(printf '%s\n\n[d] 2+3\n       5\nDruckerproblem\n[d] 4\n       4\nDruckerproblem\n[d]' "$start_banner")"
done
expect_true "a command not found is named at the end" \
    test "$(printf '%s\n' "$ERR" | tail -n 1)" = "vorlix: the printer command failed with exit status 127"

# What the command writes goes to standard error, not into the transcript.
VORLIX_PRINTER='|cat' run_vorlix '\x102+3\n'
expect_true "a command's output stays out of the transcript" \
    test "$(printf '%s\n' "$OUT" | trim_lines)" = "$(printf '%s\n\n[d] 2+3\n       5\n[d]' "$start_banner")"
expect_true "a command's output goes to standard error" test "$ERR" = "$(printf '2+3\n       5        ')"

# A command that never reads: E still ends the program (the command is
# stopped, and standard error says so); once its pipe is full each further
# line is lost with "Druckerproblem" instead of stalling the calculator.
VORLIX_PRINTER='|sleep 100' run_vorlix '\x102+3\nE\n'
expect_true "E ends while the printer command sleeps" test "$RC" = 0 -a \
    "$ERR" = "vorlix: the printer command did not end and was stopped"
VORLIX_PRINTER='|sleep 100' run_vorlix "\\x10$(printf '1234567890%.0s\\n' {1..4000})2+3\\n"
expect_true "a full pipe loses lines with a message and goes on" test "$RC" = 0 -a \
    "$(printf '%s\n' "$OUT" | grep -c '^Druckerproblem$')" -gt 100 -a \
    "$(printf '%s\n' "$OUT" | tail -n 3 | head -n 1 | trim_lines)" = "       5"

finish
