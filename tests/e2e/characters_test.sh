#!/usr/bin/env bash
# characters_test.sh — every character of the input is read or refused:
# typographic look-alikes are read as the ASCII they stand for, a character
# CP437 lacks stays in the line as ■ and the line fails with "ungültiges
# Zeichen", in stream mode, key mode, a loaded file and the command line.
source "$(dirname "$0")/lib.sh"

# U+2212 minus, U+2013 en dash, U+2014 em dash, U+00D7 times, U+20AC euro,
# U+1F600 (four bytes), U+266A (the picture of Enter), U+25D9 (of LF).
MINUS='\xe2\x88\x92' EN='\xe2\x80\x93' EM='\xe2\x80\x94' TIMES='\xc3\x97'
EURO='\xe2\x82\xac' FACE='\xf0\x9f\x98\x80' NOTE='\xe2\x99\xaa' LF_PICTURE='\xe2\x97\x99'

LINES="2${MINUS}3\n5 ${EN} 1\n9${EM}4\n2${TIMES}3\nF(X)=X${MINUS}1\nF(7)\n"
LINES+="2${EURO}3\n${EURO}\n5${FACE}\n2${NOTE}3\n2${LF_PICTURE}3\n2#3\n"
REPLIES='      -1
       4
       5
       6
       6
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen'

expect_transcript "stream mode: look-alikes read, the rest refused" "$LINES" 0 M <<<"$REPLIES"

expect_session "key mode: the echo shows what was read" "2${MINUS}3\n2${EURO}3\n${NOTE}\nE\n" 0 <<'EOF'
[d] 2-3
      -1
[d] 2■3
Fehler: ungültiges Zeichen
[d] ■
Fehler: ungültiges Zeichen
[d] E
EOF

printf "A=5${MINUS}3\r\nB=2${TIMES}3\r\nC=1${EURO}\r\nD=2${LF_PICTURE}3\r\nF(X)=X${EN}1\r\n" >"$WORK/CHARS.clc"
expect_transcript "a loaded UTF-8 file: each line read or refused" 'LOAD CHARS\nv\nF(3)\n' 0 M <<'EOF'
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
─  Var  ─────────────
LE   =       0
A    =       2
B    =       6
       2
EOF

expect_transcript "command-line arguments" 'v\n' 0 M "$(printf "X=4${MINUS}1")" \
    "$(printf "Y=1${EURO}")" <<'EOF'
Fehler: ungültiges Zeichen
─  Var  ─────────────
LE   =       0
X    =       3
EOF

# A byte order mark is no character: a file or an input that begins with
# one reads as without it.
printf '\xef\xbb\xbfA=7\r\n' >"$WORK/MARK.clc"
expect_transcript "a byte order mark is read as nothing" '\xef\xbb\xbf1+1\nLOAD MARK\nA\n' 0 M <<'EOF'
       2
       7
EOF

finish
