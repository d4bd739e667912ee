#!/usr/bin/env bash
# value_table_test.sh — LIST name(from,to,step).
source "$(dirname "$0")/lib.sh"

expect_transcript "sine in degrees" 'LIST SIN(0,90,30)\n' 0 M <<'EOF'
       0                0
      30                0.5
      60                0.8660254
      90                1
EOF
expect_transcript "a failing point shows its message alone and the table goes on" \
    'F(X)=1/X\nLIST F(0,1,1)\nLIST QQ(1,1,1)\n' 0 M <<'EOF'
       0         Division durch 0
       1                1
       1         unbekannte Funktion
EOF
expect_transcript "ranges: nothing, one line, missing arguments hold 1, LE after" \
    'F(X)=X\nLIST F(5,1,1)\nLIST F(1,1,1)\nLIST F(2)\nLIST F(1)\nLIST F(0,3,1)\nLE\n' 0 M <<'EOF'
       1                1
       1                1
       0                0
       1                1
       2                2
       3                3
       3
EOF
expect_transcript "a step that never passes 'to' is refused" \
    'F(X)=X\nLIST F(0,1,0)\nLIST F(0,1,-1)\nLIST F(2,1,0)\nLIST F(10^20,2*10^20,1)\n' 0 M <<'EOF'
Fehler: ungültige Eingabe
Fehler: ungültige Eingabe
 1.00000000 E+20  1.00000000 E+20
Fehler: ungültige Eingabe
EOF
printf 'F(X)=2*X\r\nLIST F(1,2,1)\r\nX=5\r\n' >"$WORK/T.clc"
expect_transcript "a table prints while a workspace file loads" 'LOAD T\nX\n' 0 M <<'EOF'
       1                2
       2                4
       5
EOF
# 20 lines pause with "mehr.." before the 8th and the 15th; each pause takes
# one key (a, b); nothing pauses after the last line.
expect_session "prompt mode pauses after each seven lines" 'F(X)=X\nLIST F(1,20,1)\nab' 0 <<'EOF'
[d] F(X)=X
[d] LIST F(1,20,1)
       1                1
       2                2
       3                3
       4                4
       5                5
       6                6
       7                7
mehr..
       8                8
       9                9
      10               10
      11               11
      12               12
      13               13
      14               14
mehr..
      15               15
      16               16
      17               17
      18               18
      19               19
      20               20
[d]
EOF
# Ctrl-P switches the printer echo on: no pause, and the printer gets it all.
expect_session "with the printer echo on the table does not pause" '\x10F(X)=X\nLIST F(1,9,1)\n' 0 <<'EOF'
[d] F(X)=X
[d] LIST F(1,9,1)
       1                1
       2                2
       3                3
       4                4
       5                5
       6                6
       7                7
       8                8
       9                9
[d]
EOF
expect_true "the printer received the table" grep -q '^       9                9' "$WORK/printer.txt"

finish
