#!/usr/bin/env bash
# compare_builds.sh — proves that two builds give the same transcripts.
#
#   bash bench/compare_builds.sh [BASE-REVISION] [SCRIPTS] [LINES]
#
# Builds BASE-REVISION (default 5419a7a) from `git archive` into
# build-compare/base and the working tree into build-compare/new (both
# Release, without tests), then runs SCRIPTS (default 2000) seeded random
# scripts of LINES lines (default 200) through both with `vorlix M` and
# compares standard output, exit code and the files each run leaves in its
# folder (every seeded script ends with SAVE W) byte for byte. The scripts mix
# expressions (literals of every form, operators, signs, parentheses,
# built-ins, constants, variables), definitions and deletions, recursive
# functions, the numerical methods with their settings, angle modes,
# value tables, the V/F/S listings, faulty lines, and parameters and
# characters from 128 up inside names, methods and conditions. A few fixed
# scripts after them reach the limits: the temporary value stack, the
# nesting bound and the step budget. Script i uses seed i,
# so a difference repeats; the first differing scripts are kept in
# build-compare/diff-*.
#
# Not a test: it prints the figures and exits 1 when any script differs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-5419a7a}
scripts=${2:-2000}
lines=${3:-200}
out=$root/build-compare
mkdir -p "$out"

build() {  # source-dir build-dir
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF >/dev/null
    cmake --build "$2" >/dev/null
}
rm -rf "$out/base-src"
mkdir -p "$out/base-src"
git -C "$root" archive "$base" | tar -x -C "$out/base-src"
build "$out/base-src" "$out/base"
build "$root" "$out/new"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$scripts" "$lines" <<'EOF'
import random, sys, os
work, count, length = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

FUNCS = ["SIN", "COS", "TAN", "SQRT", "ASIN", "ACOS", "ATAN", "LN", "ABS", "INT", "FRAC",
         "RND", "SGN", "D2R", "D2G", "G2R", "G2D", "R2D", "R2G"]
VARS = ["A", "B", "X", "Y", "Z1", "ab", "LE", "PI", "E", "Q"]
USER = ["F", "G", "H", "K", "f"]

def number(r):
    kind = r.randrange(9)
    if kind == 0: return str(r.randrange(10))
    if kind == 1: return str(r.randrange(100000))
    if kind == 2: return f"{r.randrange(1000)}.{r.randrange(1000)}"
    if kind == 3: return f".{r.randrange(100)}"
    if kind == 4: return f"{r.randrange(1, 99)}E{r.choice(['', '+', '-'])}{r.randrange(40)}"
    if kind == 5: return f"{r.randrange(1, 9)}.{r.randrange(10**9)}e-{r.randrange(1, 45)}"
    if kind == 6: return f"1E${r.choice(['A', 'F', '1F', '3'])}"
    if kind == 7: return "".join(r.choice("0123456789") for _ in range(r.randrange(15, 42)))
    return f"{r.random() * 10 ** r.randrange(-8, 12):.{r.randrange(1, 17)}g}".replace("e", "E")

def expr(r, depth=0, params=()):
    if depth > 3 or r.random() < 0.3:
        pick = r.randrange(10)
        if pick < 4: return number(r)
        if pick < 6 and params: return r.choice(params)
        if pick < 8: return r.choice(VARS)
        return r.choice(USER) + "(" + number(r) + ")"
    kind = r.randrange(10)
    if kind < 4:
        return expr(r, depth + 1, params) + r.choice("+-*/^") + expr(r, depth + 1, params)
    if kind < 5: return "(" + expr(r, depth + 1, params) + ")"
    if kind < 6: return r.choice("-+") + expr(r, depth + 1, params)
    if kind < 8: return r.choice(FUNCS) + "(" + expr(r, depth + 1, params) + ")"
    if kind < 9:
        return (r.choice(["MIN", "MAX"]) + "(" + expr(r, depth + 1, params) + "," +
                expr(r, depth + 1, params) + ")")
    op = r.choice(["<", ">", "=", "<=", ">=", "<>", "=<", "", "<<"])
    return ("IF(" + expr(r, depth + 1, params) + op + expr(r, depth + 1, params) + "," +
            expr(r, depth + 1, params) + "," + expr(r, depth + 1, params) + ")")

def method(r):
    f = r.choice(USER + ["SIN", "SQRT", "LN", ""])
    a, b = number(r), number(r)
    kind = r.randrange(5)
    if kind == 0: return f"%{f}({a},{b})"
    if kind == 1: return f"${f}({a},{b})"
    return f + r.choice(["'", '"', "~"]) + "(" + expr(r, 2) + ")"

def definition(r):
    name = r.choice(USER)
    params = r.choice([("X",), ("X", "Y"), ("A", "B", "C"), ()])
    shape = r.randrange(6)
    if shape == 0 and params:
        p = params[0]  # a recursion that ends
        body = f"IF({p}<1,1,{p}*{name}({p}-1))"
    elif shape == 1 and params:
        body = f"IF({params[0]}<=0,0,{r.choice(USER)}({params[0]}-1)+1)"
    else:
        body = expr(r, 1, params)
    return f"{name}({','.join(params)})={body}"

def faulty(r):
    return r.choice(["2#3", "(2", "2)", ")(", "", "   ", "2+-3", "2(3)", "1E", "1E+",
                     "SIN(1,2)", "0^0", "(-8)^(1/3)", "1/0", "Q", "F", "A=B+1",
                     "\\x=1", "X" * 85, "1" * 80, "F(X,,Y)=X", "LONGNAME=1",
                     "LONGF(X)=X", "=5", "F()=F+1", "F", "G()=G*2", "G"])

# Texts where a parameter or a typed character from 128 up (ß is the
# placeholder of a second parameter, ü a marker) sits inside names, method
# names, argument lists and conditions, and calls that use them.
TRICKY_DEFS = ["F(X,Y)=\u00df+Y", "F(X)=X+\u00fc", "F(X)=SIN(A,X)", "F(X)=$\u00df(0,1)+X",
               "G(X,Y)=$\u00df(0,X)+Y", "F(X)=%,X,(0,1)", "G(X)=X<1", "F(X)=IF(X=1,X,X<>2)",
               "H(A,B)=IF(A>=B,A,B)+IF(A=<B,1,2)", "K(X)=$F(0,X)", "K(X)=F'(X)+F~(X)",
               "G(X)=%F(X,X+3)", "f(x)=x(2)+x", "H(X)=(X)Y", "H(X)=X)(", "F(X)=IF(X<1,1,X*F(X-1))",
               "G(A,B,C)=IF(A<1,0,G(A-1,B,C))", "H(X)=IF(X<1,0,H(X-1)+$F(0,X))", "K()=K2+1",
               "F(X)=MIN(X,\u00df)", "G(X,Y)=Y*\u00df-X", "H(X,Y,Z)=MAX(X,Y,Z)+IF(Z,X,Y)"]
TRICKY_USES = ["F(2,3)", "F(4)", "G(1,2)", "G(5)", "H(1,2)", "H(3)", "K(2)", "F(10)", "F(11)",
               "G(2,0,0)", "G(3,0,0)", "$F(9,12)", "%F(9,12)", "F'(10)", "H(3,2,1)", "A,\u00fc=3",
               "\u00fc=5", "F(1)+G(2)*H(3)", "K", "LIST F(8,12,1)", "LIST H(0,3,1)"]

def line(r):
    if r.random() < 0.06:
        return r.choice(TRICKY_DEFS if r.random() < 0.5 else TRICKY_USES)
    kind = r.randrange(100)
    if kind < 35: return expr(r)
    if kind < 45: return f"{r.choice(VARS[:6] + ['Q'])}={expr(r)}"
    if kind < 55: return definition(r)
    if kind < 68: return method(r)
    if kind < 72: return r.choice(["\\h", "\\e", "\\n", "\\i"]) + "=" + r.choice(
        ["0.01", "0.001", "0.0001", "1E-6", "4", "6", "10", "0", "3", "-1"])
    if kind < 75: return r.choice(["R", "D", "G"])
    if kind < 80: return r.choice(["V", "F", "S"])
    if kind < 84:
        return (f"LIST {r.choice(USER + ['SIN'])}({r.randrange(-5, 5)},{r.randrange(0, 12)},"
                f"{r.choice(['1', '0.5', '-1', '0', '3'])})")
    if kind < 86: return r.choice(["DELV", "DELF", f"{r.choice(USER)}()=", f"{r.choice(VARS[:6])}="])
    if kind < 92: return f"{r.choice(USER)}({number(r)},{number(r)})"
    return faulty(r)

for i in range(1, count + 1):
    r = random.Random(i)
    # The workspace as the script leaves it, written to a file.
    text = [line(r) for _ in range(length)] + ["SAVE W", "E"]
    with open(os.path.join(work, f"s{i}.vx"), "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")

# The limits, after the random scripts: the temp stack at every depth, the
# nesting bound, and the step budget (an integral of integrals), each with
# plain lines after it.
LIMITS = [
    ["F(X)=IF(X<1,1,X*F(X-1))"] + [f"F({n})" for n in range(0, 14)] + ["$F(8,12)", "%F(9,13)", "F'(10)", "2+3"],
    ["G(A,B,C)=IF(A<1,0,G(A-1,B,C))"] + [f"G({n},1,2)" for n in range(0, 6)] + ["H(X)=G(X,X,X)+1", "H(2)", "H(3)", "1+1"],
    ["F()=F+1", "1+F", "G()=H+1", "H()=G*2", "2*G", "H()=7", "G+0", "1+2"],
    ["\\i=30000", "F(X)=X*X", "G(X)=$F(0,X)", "$G(0,1)", "G(2)", "3*3"],
    ["\\i=2000", "F(X)=$SIN(0,X)", "G(X)=$F(0,X)", "$G(0,1)", "F(1)", "LIST F(0,2,1)"],
]
for k, body in enumerate(LIMITS):
    with open(os.path.join(work, f"s{count + 1 + k}.vx"), "w", encoding="utf-8") as f:
        f.write("\n".join(body + ["E"]) + "\n")
with open(os.path.join(work, "extra"), "w") as f:
    f.write(str(len(LIMITS)))
EOF
seeded=$scripts
scripts=$((scripts + $(cat "$work/extra")))

run_all() {  # binary tag
    local i
    for ((i = 1; i <= scripts; ++i)); do
        local rc=0
        # Each run in a folder of its own; the files it leaves there are
        # compared as well.
        local dir=$work/d$i.$2
        mkdir "$dir"
        (cd "$dir" && timeout 60 "$1" M <"$work/s$i.vx" >"$work/s$i.$2" 2>&1) || rc=$?
        echo "exit $rc" >>"$work/s$i.$2"
        local file
        for file in "$dir"/*; do
            [ -f "$file" ] || continue
            echo "file ${file##*/}:" >>"$work/s$i.$2"
            od -An -c "$file" >>"$work/s$i.$2"
        done
        rm -rf "$dir"
    done
}
start=$(date +%s)
run_all "$out/base/vorlix" base &
run_all "$out/new/vorlix" new &
wait
elapsed=$(($(date +%s) - start))

rm -f "$out"/diff-*
same=0
differ=0
for ((i = 1; i <= scripts; ++i)); do
    if cmp -s "$work/s$i.base" "$work/s$i.new"; then
        same=$((same + 1))
    else
        differ=$((differ + 1))
        if [ "$differ" -le 5 ]; then
            cp "$work/s$i.vx" "$out/diff-$i.vx"
            diff "$work/s$i.base" "$work/s$i.new" >"$out/diff-$i.txt" || true
        fi
    fi
done
output_lines=$(cat "$work"/s*.base | wc -l)
errors=$(cat "$work"/s*.base | grep -c "Fehler" || true)
echo "base $base against the working tree: $scripts scripts of $lines lines (seeds 1..$seeded and $((scripts - seeded)) at the limits), ${elapsed}s"
echo "output lines compared: $output_lines (of them error messages: $errors)"
echo "identical: $same, different: $differ"
[ "$differ" -eq 0 ]
