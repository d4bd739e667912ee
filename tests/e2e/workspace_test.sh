#!/usr/bin/env bash
# workspace_test.sh — SAVE and LOAD of workspace files: layout, round trips,
# questions answered by key bytes, and files that cannot be read or written.
source "$(dirname "$0")/lib.sh"

# ---- SAVE writes the fixed layout; INIT and LOAD bring it back -------------
expect_transcript "SAVE, INIT, LOAD round trip" \
    'g\n\\h=0.01\n\\i=31\nA=1/3\nRAD=12345678\nF(X)=X^2+1\nG(X,Y)=SQRT(X*X+Y*Y)\n77\nSAVE WORK\nINIT\n5\nLOAD WORK\nLE\nA\nRAD\nG(3,4)\n\\\n' \
    0 M <<'EOF'
       0.3333333
 1.23456780 E+07
      77
       5
       5
       0.3333333
 1.23456780 E+07
       5
─ Einst ─────────────
\h =       0.01
\i =      32
\e = 1.00000000 E-04
\n =      10
EOF
expect_file "the file holds the workspace in its fixed order" WORK.clc \
    'g\r\n\\h=0.01\r\n\\i=32\r\nA=0.3333333\r\nRAD=1.23456780E+07\r\nF(X)=X^2+1\r\nG(X,Y)=SQRT(X*X+Y*Y)\r\n'

expect_transcript "a default workspace saves only variables and functions" \
    'X=2\nF(X)=X\nSAVE PLAIN.TXT\nSAVE A.B\nSAVE\n' 0 M <<'EOF'
       2
EOF
expect_file "SAVE with an extension keeps it" PLAIN.TXT 'X=2\r\nF(X)=X\r\n'
expect_file "SAVE A.B writes A.B" A.B 'X=2\r\nF(X)=X\r\n'
expect_file "SAVE alone writes .clc" .clc 'X=2\r\nF(X)=X\r\n'

expect_transcript "LOAD clears nothing and leaves degrees alone" \
    'r\nY=1\nLOAD PLAIN.TXT\nX+Y\nSIN(PI/2)\n' 0 M <<'EOF'
       1
       3
       1
EOF

# ---- questions answered by key bytes --------------------------------------------
printf 'OLD=1\r\n' >"$WORK/OLD.clc"
expect_transcript "overwrite answered n: nothing written" 'Z=3\nSAVE OLD\nn\n' 0 M <<'EOF'
       3
Datei existiert, überschreiben? (j/n)
EOF
expect_file "the old file stayed" OLD.clc 'OLD=1\r\n'
expect_transcript "overwrite: another key asks again, j writes" 'Z=3\nSAVE OLD\nxj\n' 0 M <<'EOF'
       3
Datei existiert, überschreiben? (j/n)
Wie bitte ?

EOF
expect_file "the file was replaced" OLD.clc 'Z=3\r\n'
printf 'OLD=1\r\n' >"$WORK/OLD.clc"
expect_transcript "end of input at the overwrite question: nothing written" 'Z=3\nSAVE OLD\n' 0 M <<'EOF'
       3
Datei existiert, überschreiben? (j/n)
EOF
expect_file "the old file stayed" OLD.clc 'OLD=1\r\n'
expect_true "no temporary file is left beside it" test -z "$(ls -A "$WORK" | grep '^\.OLD\.clc\.')"

printf '[HILFE]\r\nerste Zeile\r\n%s\r\n\r\n4\r\n5\r\n6\r\n7\r\n8\r\nX=3\r\n' "$(printf 'y%.0s' {1..50})" >"$WORK/H.clc"
expect_transcript "a help section: asked only once the help was changed; n skips it" \
    'LOAD H\nX\nX=1\nLOAD H\nn\nX\nSAVE H2\n' 0 M <<'EOF'
       3
       1
Hilfe laden? (j/n)
       3
EOF
expect_file "help lines are cut to 40 and saved without trailing blanks" H2.clc \
    "X=3\r\n[HILFE]\r\nerste Zeile\r\n$(printf 'y%.0s' {1..40})\r\n\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"

# The help editor (Ctrl-Y empties the first row) changes the help text; it
# is saved, comes back after DELH and LOAD, and saves to the same bytes.
expect_session "an edited help text: saved, reset, loaded" 'HEDI\n\x19abc\nSAVE HELP\nDELH\nLOAD HELP\nSAVE HELP2\n' 0 <<'EOF'
[d] HEDI
[d] SAVE HELP
[d] DELH
[d] LOAD HELP
[d] SAVE HELP2
[d]
EOF
expect_true "the help section follows its marker" test "$(head -n 2 "$WORK/HELP.clc")" = $'[HILFE]\r\nabc\r'
expect_true "the help section has eight lines" test "$(wc -l <"$WORK/HELP.clc")" = 9
expect_true "the reloaded help saves the same bytes" cmp -s "$WORK/HELP.clc" "$WORK/HELP2.clc"

printf '[HILFE]\r\nGr\xc3\xb6\xc3\x9fe\r\n' >"$WORK/UTF.clc"
expect_transcript "a UTF-8 file is read as UTF-8 and saved as CP437" 'LOAD UTF\nSAVE UTF2\n' 0 M </dev/null
expect_true "the saved help line is CP437" env LC_ALL=C grep -q $'^Gr\x94\xe1e\r$' "$WORK/UTF2.clc"

# ---- a loaded file never writes or opens files on its own ----------------------
printf 'Y=5\r\n' >"$WORK/OTHER.clc"
printf 'SAVE NEW\r\nLOAD OTHER\r\nX=1\r\n' >"$WORK/NEST.clc"
expect_transcript "SAVE and LOAD inside a loaded file are refused" 'LOAD NEST\nX\nY\n' 0 M <<'EOF'
Fehler: SAVE beim Laden nicht erlaubt
Fehler: LOAD beim Laden nicht erlaubt
       1
Fehler: unbekannte Variable
EOF
expect_true "the nested SAVE wrote nothing" test ! -e "$WORK/NEW.clc"
printf 'X=1\r\nE\r\nY=2\r\n' >"$WORK/END.clc"
expect_transcript "E inside a loaded file ends the program" 'LOAD END\n2\n' 0 M </dev/null

# ---- files that cannot be read or written --------------------------------------
mkdir "$WORK/DIR.clc"
expect_transcript "missing file, directory: LOAD fails; SAVE to a directory asks nothing" \
    'LOAD NOPE\nLOAD DIR\nSAVE DIR\n2+3\n' 0 M <<'EOF'
laden fehlgeschlagen
laden fehlgeschlagen
speichern fehlgeschlagen
       5
EOF
expect_transcript "SAVE where no file can be created" 'SAVE /proc/WORK\nSAVE NODIR/WORK\n2+3\n' 0 M <<'EOF'
speichern fehlgeschlagen
speichern fehlgeschlagen
       5
EOF
if [ "$(id -u)" != 0 ]; then  # permissions do not hold root back
    mkdir "$WORK/RO" && printf 'KEEP=1\r\n' >"$WORK/RO/K.clc" && chmod 555 "$WORK/RO"
    expect_transcript "SAVE into a read-only directory" 'X=2\nSAVE RO/K\nj\n' 0 M <<'EOF'
       2
Datei existiert, überschreiben? (j/n)
speichern fehlgeschlagen
EOF
    expect_file "the old file in the read-only directory stayed" RO/K.clc 'KEEP=1\r\n'
    chmod 755 "$WORK/RO"
fi
# A file nobody may write is not replaced, also by root.
mkdir -p "$WORK/RO" && printf 'KEEP=1\r\n' >"$WORK/RO/K.clc" && chmod 444 "$WORK/RO/K.clc"
expect_transcript "SAVE over a read-only file" 'X=2\nSAVE RO/K\nj\n' 0 M <<'EOF'
       2
Datei existiert, überschreiben? (j/n)
speichern fehlgeschlagen
EOF
expect_file "the read-only file stayed" RO/K.clc 'KEEP=1\r\n'

# A line of more than 81 characters is refused whole; one of 81 and the
# lines after it load, and a comment of any length is nothing.
{
    printf 'X=%s1%s\r\n' "$(printf '1+%.0s' {1..39})" "$(printf '+1%.0s' {1..60})"
    printf 'Z=%s1\r\n' "$(printf '1+%.0s' {1..39})"
    printf '# %s\r\n' "$(printf 'note %.0s' {1..30})"
    printf 'Y=2\r\n'
} >"$WORK/LONG.clc"
expect_transcript "a file with a 200-character line" 'LOAD LONG\nX\nZ\nY\n' 0 M <<'EOF'
Fehler: Ausdruck zu lang
Fehler: unbekannte Variable
      40
       2
EOF

# A binary file: every byte value, four times over. Its lines fail; nothing
# is lost and the program goes on.
for _ in 1 2 3 4; do
    for i in {0..255}; do printf "\\$(printf '%03o' "$i")"; done
done >"$WORK/BIN.clc"
run_vorlix 'X=7\nLOAD BIN\nX\n' M
expect_true "a binary file: the program goes on" test "$RC" = 0 -a -z "$ERR" -a "$(printf '%s\n' "$OUT" | tail -n 1 | trim_lines)" = "       7"

# Two programs SAVE the same new name at the same moment. At most one of
# them succeeds without a question; the other is asked (its standard input
# then ends, so it keeps its hands off), and the file is whole and belongs
# to the one that did not ask. Nothing is left beside it.
both_silent=0 wrong_owner=0 debris=0
for _ in $(seq 1 20); do
    rm -f "$WORK/RACE.clc"
    (cd "$WORK" && printf 'A=1\nSAVE RACE\n' | timeout 20 "$VORLIX" M >.race1 2>&1) &
    (cd "$WORK" && printf 'B=2\nSAVE RACE\n' | timeout 20 "$VORLIX" M >.race2 2>&1) &
    wait
    asked1=$(grep -c 'Datei existiert' "$WORK/.race1")
    asked2=$(grep -c 'Datei existiert' "$WORK/.race2")
    content=$(cat "$WORK/RACE.clc")
    [ "$asked1" = 0 ] && [ "$asked2" = 0 ] && both_silent=$((both_silent + 1))
    [ "$asked1" = 0 ] && [ "$content" != "$(printf 'A=1\r')" ] && wrong_owner=$((wrong_owner + 1))
    [ "$asked2" = 0 ] && [ "$content" != "$(printf 'B=2\r')" ] && wrong_owner=$((wrong_owner + 1))
    ls -A "$WORK" | grep -q '^\.RACE' && debris=$((debris + 1))
done
expect_true "racing SAVEs: never both silent ($both_silent), the file is the silent one's ($wrong_owner), no debris ($debris)" \
    test "$both_silent$wrong_owner$debris" = 000

finish
