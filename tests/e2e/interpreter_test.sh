#!/usr/bin/env bash
# interpreter_test.sh — the classification of lines, settings, lists and
# resets, in stream mode (vorlix M, one line of standard input per line).
source "$(dirname "$0")/lib.sh"

expect_transcript "e ends; with a leading blank it is Euler's number" ' e\nE*1\ne\n2\n' 0 M <<'EOF'
       2.7182818
       2.7182818
EOF
expect_transcript "a leading operator continues from LE, a leading blank does not" \
    '7\n-5\n -5\n^2\n*2\n/5\n+0.5\n' 0 M <<'EOF'
       7
       2
      -5
      25
      50
      10
      10.5
EOF
expect_transcript "three letters are an expression, LIST alone lists x = 1" 'LIS\nLIST\n' 0 M <<'EOF'
Fehler: unbekannte Variable
       1                1
EOF
expect_transcript "an = inside IF( is a comparison, DIF( is a name" \
    'A=1\nIF(A=1,2,3)\n2*IF(A<=0,0,A)\nDIF(X)=X-1\nDIF(5)\n' 0 M <<'EOF'
       1
       2
       2
       4
EOF
expect_transcript "blank lines and blanks inside do nothing" '\n      \nx = 2 * 3\n X + 1\n' 0 M <<'EOF'
       6
       7
EOF
expect_transcript "angle modes, DEL\\ and INIT" \
    'r\nSIN(PI/2)\ng\nSIN(100)\nD\nSIN(90)\nr\nDEL\\\nSIN(90)\ng\nINIT\nSIN(90)\n' 0 M <<'EOF'
       1
       1
       1
       1
       1
EOF
expect_transcript "DELF, DELV and INIT clear, LE stays" \
    'F(X)=X\nX=1\n42\nDELF\nF(1)\nDELV\nX\nLE\nINIT\nLE\n' 0 M <<'EOF'
       1
      42
Fehler: unbekannte Funktion
Fehler: unbekannte Variable
      42
      42
EOF
expect_transcript "settings: the rules and their messages" \
    '\\i=3\n\\n=0.5\n\\HALLO=0.5\n\\e=1/8\n\\h=0\n\\h=-1\n\\h=1/0\n\\x=1\n\\x=0\n\\n=65536\n\\i=65535\n\\n=40000\n\\\n' \
    0 M <<'EOF'
Fehler: ungültige Eingabe
Fehler: ungültige Eingabe
Fehler: Division durch 0
Fehler: unbekannte Einstellung
Fehler: ungültige Eingabe
Fehler: ungültige Eingabe
Fehler: ungültige Eingabe
─ Einst ─────────────
\h =       0.5
\i =       4
\e =       0.125
\n =   40000
EOF
expect_transcript "the lists with their headings" 'X=2.5\nf(x)=x*x\nv\nF\n' 0 M <<'EOF'
       2.5
─  Var  ─────────────
LE   =       0
X    =       2.5
─ Funkt ─────────────
f(x)=x*x
EOF
expect_transcript "DRAW of a function defined nowhere" 'F(X)=SQRT(X)\nDRAW F(-2,-1)\nDRAW QQ(0,1)\n' 0 M <<'EOF'
Funkt. im ges. Bereich nicht definiert
Funkt. im ges. Bereich nicht definiert
EOF
expect_transcript "EDFU in stream mode takes its keys from standard input" \
    'F(X)=X*X\nEDFU F\n\x06+1\nF(3)\nEDFU G\n\x067\nG()\n' 0 M <<'EOF'
 F(X)=X*X+1
      10
 G()=7
       7
EOF
expect_session "EDFU at the prompt: the edit is interpreted once, right away" \
    'F(X)=X*X\nEDFU F\n\000O+1\nF(3)\n' 0 <<'EOF'
[d] F(X)=X*X
[d] EDFU F
 F(X)=X*X+1
[d] F(3)
      10
[d]
EOF

expect_transcript "definitions and names that cannot be held as written are refused" \
    'G(A,B,C,D,E)=A*10+E\nG(1,2,3,4,5)\nF(A,,B)=A+B\nF(X)=X+\316\261\nA\303\237=5\nG(X,Y)=X*A\303\237+Y\nMA\303\237=5\nA\342\202\254=5\nH(\316\223)=1\nF\nV\n' 0 M <<'EOF'
Fehler: ungültige Funktion
Fehler: unbekannte Funktion
Fehler: ungültige Funktion
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
Fehler: ungültiges Zeichen
─ Funkt ─────────────
─  Var  ─────────────
LE   =       0
EOF
expect_transcript "long literals are numbers, those out of range say so" \
    '3.14159265358979323846264338327950288420\n0.999999999999999999999999999999999999999\n1E39\n2E38\n1E-64\n' 0 M <<'EOF'
       3.1415927
       1
Fehler: Überlauf
Fehler: Überlauf
Fehler: ungültiger Exponent
EOF

finish
