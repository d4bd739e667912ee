#!/usr/bin/env bash
# engine_bench.sh — times whole runs of the calculator on engine-heavy input,
# beside the same work done by `bc -l`, `python3` and `calc` (apcalc).
#
# Not a test: run it by hand after building a Release tree. It times
# `vorlix M < input` for each case, the median of RUNS runs (default 5;
# STAT=min takes the fastest run instead, the steadier figure on a
# machine that others share)
# with hyperfine, and the same work in each peer, all in one run so that
# the ratios are fair under load. With VORLIX_BASE set to another build it
# shows that build's times too (before/after). Its set-up installs bc,
# python3, apcalc, hyperfine, GNU time and gcc from Debian when they are
# missing. Per-unit figures subtract the start-up time. It also times the
# start-up beside an empty static program of its own, both without a
# shell, and takes the peak memory of one run of each case beside bc's.
#
#   bash bench/engine_bench.sh
#   RUNS=10 VORLIX=build-release/vorlix VORLIX_BASE=build-base/vorlix bash bench/engine_bench.sh
#
# Targets: every row but start-up at least 2x faster than the best peer;
# at most 0.8 µs per plain line, 60 ns per evaluation inside $F, 0.5 µs
# per LIST line and 80 ns per level of recursion; the start-up within 10 %
# of an empty static program's; the peak memory of each case not above
# bc's for the same work.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
vorlix=${VORLIX:-$root/build-release/vorlix}
[ -x "$vorlix" ] || vorlix=$root/build/vorlix
base=${VORLIX_BASE:-}
runs=${RUNS:-5}
stat=${STAT:-median}
case $stat in median | min) ;; *) echo "STAT is median or min" >&2; exit 1 ;; esac
[ -x "$vorlix" ] || { echo "no calculator at $vorlix: build it first" >&2; exit 1; }
have() { command -v "$1" >/dev/null 2>&1; }

# Set-up: the peers and the timer, from Debian.
missing=()
have bc || missing+=(bc)
have python3 || missing+=(python3)
have calc || missing+=(apcalc)
have hyperfine || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
have cc || missing+=(gcc)
if [ ${#missing[@]} -gt 0 ]; then
    echo "bench: installing ${missing[*]}" >&2
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null ||
        { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- inputs ---------------------------------------------------------------

python3 - "$work" <<'EOF'
import sys, os
work = sys.argv[1]
def write(name, text):
    with open(os.path.join(work, name), "w") as f:
        f.write(text)

# 100,000 plain expression lines, radians: + - * / ^, parentheses, SQRT SIN COS LN.
vx, bc, py, ca = ["R"], [], ["from math import *", "#--"], []
for i in range(100000):
    a, b, c, d, e = i % 97, i % 13 + 1, i % 50 + 1, i % 9 + 1, i % 7 + 1
    vx.append(f"({a}.5+2.25)*3-{b}/7^0.5+SQRT({c})*SIN(0.{d})-COS(1.1)/LN(3.{e})")
    bc.append(f"({a}.5+2.25)*3-{b}/e(0.5*l(7))+sqrt({c})*s(0.{d})-c(1.1)/l(3.{e})")
    py.append(f"({a}.5+2.25)*3-{b}/7**0.5+sqrt({c})*sin(0.{d})-cos(1.1)/log(3.{e})")
    ca.append(f"({a}.5+2.25)*3-{b}/7^0.5+sqrt({c})*sin(0.{d})-cos(1.1)/ln(3.{e})")
write("plain.vx", "\n".join(vx + ["E"]) + "\n")
write("plain.bc", "\n".join(bc + ["quit"]) + "\n")
write("plain.py", "\n".join(py) + "\n")
write("plain.calc", "\n".join(ca + ["quit"]) + "\n")

# The Simpson integral of x*sin(x)+1 over 0..10 with 30000 intervals.
write("integral.vx", "R\n\\i=30000\nF(X)=X*SIN(X)+1\n$F(0,10)\nE\n")
write("integral.bc", """define f(x) { return (x*s(x)+1) }
n=30000; h=10/n; t=0; w=1; x=0; o=1
for (j=0; j<=n; j++) {
  t += w*f(x); x += h
  if (j+1 == n) { w=1 } else { if (o == 1) { w=4 } else { w=2 } }
  o = 1-o
}
h*t/3
quit
""")
write("integral.calc", """define f(x) = x*sin(x)+1;
n=30000; h=10/n; t=0; w=1; x=0;
for (j=0; j<=n; j++) { t += w*f(x); x += h; if (j+1 == n) w=1; else if ((j+1) % 2) w=4; else w=2; }
print h*t/3;
quit
""")
write("integral.py", """from math import sin
f = lambda x: x*sin(x)+1
n = 30000; h = 10/n; t = 0.0; w = 1; x = 0.0
for j in range(n+1):
    t += w*f(x); x += h
    w = 1 if j+1 == n else (4 if (j+1) % 2 else 2)
print(h*t/3)
""")

# The recursive factorial of 10 on 20,000 lines.
write("factorial.vx", "F(X)=IF(X<1,1,X*F(X-1))\n" + "F(10)\n"*20000 + "E\n")
write("factorial.bc", "define f(x) { if (x<1) return (1); return (x*f(x-1)) }\n" + "f(10)\n"*20000 + "quit\n")
write("factorial.calc", "define f(x) = (x<1) ? 1 : x*f(x-1);\n" + "f(10)\n"*20000 + "quit\n")
write("factorial.py", "f = lambda x: 1 if x < 1 else x*f(x-1)\n#--\n" + "f(10)\n"*20000)

# The zero of x*x-2 in 0..2 on 20,000 lines: 10 scan steps, bisection to 1e-4.
write("root.vx", "F(X)=X*X-2\n" + "%F(0,2)\n"*20000 + "E\n")
write("root.bc", """define f(x) { return (x*x-2) }
define r(a,b) {
  auto h,p,i,q,m,t
  h=(b-a)/10; p=0; if (f(a)>0) p=1
  i=0; q=p
  while (1) { i=i+1; q=0; if (f(a+i*h)>0) q=1; if (i==10 || q!=p) break }
  if (q==p) return (0)
  a=a+(i-1)*h; b=a+h
  while (1) {
    m=(a+b)/2; q=0; if (f(m)>0) q=1
    if (q==p) { a=m } else { b=m }
    t=b-a; if (t<0) t=-t; if (t<0.0001) break
  }
  return ((a+b)/2)
}
""" + "r(0,2)\n"*20000 + "quit\n")
write("root.calc", """define f(x) = x*x-2;
define r(a,b) {
  local h,p,i,q,m;
  h=(b-a)/10; p=(f(a)>0); i=0;
  while (1) { i++; q=(f(a+i*h)>0); if (i==10 || q!=p) break; }
  if (q==p) return 0;
  a=a+(i-1)*h; b=a+h;
  while (1) { m=(a+b)/2; if ((f(m)>0)==p) a=m; else b=m; if (abs(b-a)<0.0001) break; }
  return round((a+b)/2, 4);
}
""" + "r(0,2)\n"*20000 + "quit\n")
write("root.py", """def f(x): return x*x-2
def r(a, b):
    h = (b-a)/10; p = f(a) > 0; i = 0
    while True:
        i += 1; q = f(a+i*h) > 0
        if i == 10 or q != p: break
    if q == p: return None
    a = a+(i-1)*h; b = a+h
    while True:
        m = (a+b)/2
        if (f(m) > 0) == p: a = m
        else: b = m
        if abs(b-a) < 0.0001: break
    return round((a+b)/2/0.0001)*0.0001
#--
""" + "r(0,2)\n"*20000)

# The value table of sin(x)*x over 10,000 points.
write("list.vx", "F(X)=SIN(X)*X\nR\nLIST F(1,10000,1)\nE\n")
write("list.bc", "for (x=1; x<=10000; x++) { x; s(x)*x }\nquit\n")
write("list.calc", "for (x=1; x<=10000; x++) print x, sin(x)*x;\nquit\n")
write("list.py", "from math import sin\nfor x in range(1, 10001): print(x, sin(x)*x)\n")

# Start-up to E alone.
write("startup.vx", "E\n")
write("startup.bc", "quit\n")
write("startup.py", "")
write("startup.calc", "quit\n")
EOF

# A python3 runner that works as the calculator does: the definitions
# before the line "#--" once, then each line evaluated and its result
# printed.
cat >"$work/lines.py" <<'EOF'
import sys
text = open(sys.argv[1]).read()
prelude, _, lines = text.partition("#--\n")
ns = {}
exec(prelude, ns)
for line in lines.splitlines():
    if line:
        print(eval(line, ns))
EOF

# ---- timing ---------------------------------------------------------------

# Every timed run, of the calculator and of its peers alike, is kept on one
# processor (PIN_CPU, default the second one this script may use, or the
# only one; the first and the last tend to take the machine's interrupts and
# kernel workers): a process that starts on whatever processor is idle
# starts with cold caches, and on a shared virtual machine that processor
# may first have to be woken, which made the medians of the short cases up
# to twice their fastest run.
pin=()
if command -v taskset >/dev/null 2>&1; then
    allowed=$(python3 -c 'import os; print(" ".join(map(str, sorted(os.sched_getaffinity(0)))))')
    read -r -a cpus <<<"$allowed"
    cpu=${PIN_CPU:-${cpus[1]:-${cpus[0]}}}
    pin=(taskset -c "$cpu")
fi

# The interpreter itself, not a version manager's shim in front of it.
python=$(python3 -c 'import sys; print(sys.executable)')

# Seconds (as a decimal): the median (or, with STAT=min, the fastest) of
# $1 runs of the command $3... with standard input from $2.
run_seconds() {
    local count=$1 input=$2
    shift 2
    local line
    printf -v line '%q ' "$@"
    "${pin[@]}" hyperfine --runs "$count" --warmup 1 --style none --export-json "$work/h.json" \
        "$line < $input > /dev/null" >/dev/null 2>&1
    "$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0][sys.argv[2]])' \
        "$work/h.json" "$stat"
}

# The same without a shell in between (hyperfine -N), standard input at its
# end at once: for the start-up beside an empty program, where the shell's
# own time, which hyperfine estimates and takes off, would be most of the
# figure.
run_direct_seconds() {
    local count=$1
    shift
    local line
    printf -v line '%q ' "$@"
    "${pin[@]}" hyperfine -N --runs "$count" --warmup 3 --style none --export-json "$work/h.json" \
        "$line" >/dev/null 2>&1
    "$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0][sys.argv[2]])' \
        "$work/h.json" "$stat"
}

# bc takes long over the plain lines: it computes one tenth of them, and its
# time is scaled up.
head -n 10000 "$work/plain.bc" >"$work/plain10.bc"
echo quit >>"$work/plain10.bc"

# The start-up beside an empty static program's (the bench's own), and the
# peak memory of one run of each case beside bc's.
printf 'int main(void) { return 0; }\n' >"$work/empty.c"
cc -O2 -static "$work/empty.c" -o "$work/empty"
peak_kib() {  # input command...: the largest resident size of one run, in KiB
    local input=$1
    shift
    /usr/bin/time -f %M "$@" <"$input" 2>&1 >/dev/null | tail -n 1
}
declare -A kib
for case in startup plain integral factorial root list; do
    kib[$case,vorlix]=$(peak_kib "$work/$case.vx" "$vorlix" M)
    if [ "$case" = plain ]; then
        kib[$case,bc]=$(peak_kib "$work/plain10.bc" bc -lq)
    else
        kib[$case,bc]=$(peak_kib "$work/$case.bc" bc -lq)
    fi
done

declare -A seconds
seconds[empty,direct]=$(run_direct_seconds $((runs * 20)) "$work/empty")
seconds[startup,direct]=$(run_direct_seconds $((runs * 20)) "$vorlix" M)
for case in startup plain integral factorial root list; do
    count=$runs
    [ "$case" = startup ] && count=$((runs * 10))
    seconds[$case,vorlix]=$(run_seconds "$count" "$work/$case.vx" "$vorlix" M)
    if [ -n "$base" ]; then
        seconds[$case,base]=$(run_seconds "$count" "$work/$case.vx" "$base" M)
    fi
    if [ "$case" = plain ]; then
        t=$(run_seconds "$count" "$work/plain10.bc" bc -lq)
        seconds[$case,bc]=$("$python" -c "print($t * 10)")
    else
        seconds[$case,bc]=$(run_seconds "$count" "$work/$case.bc" bc -lq)
    fi
    seconds[$case,calc]=$(run_seconds "$count" "$work/$case.calc" calc -q)
    case $case in
        integral | list | startup)
            seconds[$case,python]=$(run_seconds "$count" /dev/null "$python" "$work/$case.py") ;;
        *)
            seconds[$case,python]=$(run_seconds "$count" /dev/null "$python" "$work/lines.py" "$work/$case.py") ;;
    esac
done

# ---- report ---------------------------------------------------------------

if [ ${#pin[@]} -gt 0 ]; then echo "every timed run on processor $cpu"; else echo "runs not pinned (no taskset)"; fi

"$python" - "$runs" "$stat" <<EOF
import sys
runs, stat = sys.argv[1], sys.argv[2]
s = {}
$(for key in "${!seconds[@]}"; do echo "s['$key'] = '${seconds[$key]}'"; done)
kib = {}
$(for key in "${!kib[@]}"; do echo "kib['$key'] = ${kib[$key]}"; done)
def t(case, who):
    v = s.get(f"{case},{who}", "")
    return float(v) if v else None
start = t("startup", "vorlix")
base_start = t("startup", "base")
# case, title, units, unit, per-unit target (seconds)
cases = [
    ("startup",   "start-up to E",                      1,      "per run",        None),
    ("plain",     "100,000 plain expression lines",     100000, "per line",       0.8e-6),
    ("integral",  "\$F(0,10), \\\\i=30000 (30,001 evals)", 30001,  "per evaluation", 60e-9),
    ("factorial", "F(10) recursive, 20,000 lines",      220000, "per level",      80e-9),
    ("root",      "%F(0,2), 20,000 lines",              20000,  "per line",       None),
    ("list",      "LIST of SIN(X)*X, 10,000 points",    10000,  "per LIST line",  0.5e-6),
]
have_base = base_start is not None
print(f"{stat} of {runs} runs (start-up: {int(runs)*10}), hyperfine; bc computes a tenth of the plain lines, scaled up")
print("ratio: vorlix over the best peer (target <= 0.5 but for start-up); per unit: vorlix, start-up left out")
head = f"{'case':40}"
if have_base: head += f" {'before':>9}"
head += f" {'vorlix':>9} {'bc -l':>9} {'python3':>9} {'calc':>9} {'ratio':>6}  per unit"
print(head)
fmt = lambda x: f"{x*1000:7.1f}ms" if x is not None else f"{'-':>9}"
for case, title, units, unit, target in cases:
    v = t(case, "vorlix")
    peers = [x for x in (t(case, "bc"), t(case, "python"), t(case, "calc")) if x is not None]
    best = min(peers) if peers else None
    row = f"{title:40}"
    if have_base: row += f" {fmt(t(case, 'base'))}"
    row += f" {fmt(v)} {fmt(t(case, 'bc'))} {fmt(t(case, 'python'))} {fmt(t(case, 'calc'))}"
    row += f" {v/best:6.2f}" if best else f" {'-':>6}"
    work = v if case == "startup" else max(v - start, 0.0)
    per = work / units
    text = f"{per*1e9:8.0f} ns" if per < 1e-6 else f"{per*1e6:8.2f} µs"
    if have_base and case != "startup":
        before = max(t(case, "base") - base_start, 0.0) / units
        text += f" (before {before*1e9:.0f} ns)" if before < 1e-6 else f" (before {before*1e6:.2f} µs)"
    if target is not None:
        text += f"  target {target*1e9:g} ns: {'met' if per <= target else 'missed'}"
    print(row + "  " + text + f" {unit}")
empty, direct = t("empty", "direct"), t("startup", "direct")
print(f"start-up without a shell, {int(runs)*20} runs: vorlix {direct*1e6:.0f} µs, an empty static program "
      f"{empty*1e6:.0f} µs: {direct/empty:.2f} (target <= 1.10: {'met' if direct <= 1.10 * empty else 'missed'})")
names = ["startup", "plain", "integral", "factorial", "root", "list"]
pairs = ", ".join(f"{c} {kib[f'{c},vorlix']}/{kib[f'{c},bc']}" for c in names)
above = [c for c in names if kib[f"{c},vorlix"] > kib[f"{c},bc"]]
print(f"peak memory in KiB, vorlix/bc -l: {pairs}: "
      f"{'met' if not above else 'missed in ' + ', '.join(above)} (target: not above bc's)")
EOF
