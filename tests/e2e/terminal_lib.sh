# terminal_lib.sh — the calculator in a real terminal: a private tmux server.
#
# Sourced by the terminal_*_test.sh scripts after they set `vorlix`. Every
# tmux call has a timeout, the server is killed on every way out, and the
# waits poll the screen with a deadline, so that nothing can hang.
#
#   new_server                         later tm calls go to a new server
#   start WIDTH HEIGHT TERM [ARG...]   vorlix in a new session, in $work
#                                      (with the env(1) arguments in
#                                      $pane_env); afterwards $work/rc holds
#                                      its exit code and $work/stty.before
#                                      and .after the terminal's modes
#   screen                             the pane as text
#   rows / row N                       the 8 rows of the framed 40 × 8 screen
#   keys KEY...  /  send_text TEXT     tmux send-keys, send-keys -l
#   wait_for TEXT / wait_gone TEXT     until the pane shows / no longer shows TEXT
#   wait_row N TEXT                    until row N is TEXT (padded to 40)
#   wait_exit                          until vorlix has ended
#   vorlix_pid                         its process id
#   mark_work / computing              computing: true once vorlix has used a
#                                      fifth of a second of processor time
#                                      since mark_work (a wait uses none), so
#                                      that its work is under way
#   mark_reads / has_read N            has_read: true once vorlix has read N
#                                      bytes since mark_reads (typed keys it
#                                      has taken from the terminal)
#   wrap_vorlix NAME LINE              $vorlix becomes $work/NAME, a script that
#                                      runs the shell line LINE and then the
#                                      calculator ($calculator puts it back)
#   stall_printer                      $vorlix prints into a FIFO the test
#                                      holds open without reading: once it
#                                      is full each printed line waits for
#                                      it, then fails (work that lasts)
#   drain_printer                      reads the FIFO from now on (until the
#                                      test has ended and vorlix with it)
#   $banner_title, $banner_hint        the banner's two lines, as a first run
#                                      of the calculator shows them
export LC_ALL=C.UTF-8  # the tests read the screen character by character

command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 0; }
vorlix=$(realpath "$vorlix")
calculator=$vorlix
# Each start gets a server of its own: a new one on a socket that is still
# shutting down can fail.
runs=0
socket="vorlix-$$-0"
work=$(mktemp -d)
tm() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    local i
    for i in $(seq 0 "$runs"); do tmux -L "vorlix-$$-$i" kill-server 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# The banner is the program's own text (startup_test.sh checks it): the two
# lines a run without input shows before its prompt.
{ read -r banner_title && read -r banner_hint; } < <(cd "$work" && VORLIX_PRINTER=printer.txt timeout 20 "$calculator" </dev/null) ||
    { echo "FAIL: no banner from $calculator" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    screen >&2 || true
    exit 1
}

new_server() {  # the next tm commands talk to a fresh server
    tm kill-server 2>/dev/null || true
    runs=$((runs + 1))
    socket="vorlix-$$-$runs"
}

start() {
    local width=$1 height=$2 term=$3
    shift 3
    local args=""
    [ $# -eq 0 ] || printf -v args ' %q' "$@"
    rm -f "$work/rc" "$work/pid"
    # The inner shell runs in the foreground and becomes vorlix (exec), so
    # $work/pid is the calculator's own process.
    new_server
    tm new-session -d -x "$width" -y "$height" -c "$work" \
        "stty -g > stty.before; sh -c 'echo \$\$ > pid; exec env ${pane_env:-} TERM=$term VORLIX_PRINTER=printer.txt $vorlix$args'; echo \$? > rc.tmp; stty -g > stty.after; mv rc.tmp rc; sleep 300"
    local i
    for i in $(seq 1 100); do
        [ -s "$work/pid" ] && return 0
        sleep 0.05
    done
    fail "vorlix did not start"
}

screen() { tm capture-pane -p; }
rows() { screen | sed -n 's/^ *│\(.*\)│ *$/\1/p'; }
row() { rows | sed -n "${1}p"; }
keys() { tm send-keys "$@"; }
send_text() { tm send-keys -l -- "$1"; }
vorlix_pid() { cat "$work/pid"; }
wrap_vorlix() {
    printf '#!/bin/sh\n%s\nexec "%s" "$@"\n' "$2" "$calculator" > "$work/$1"
    chmod +x "$work/$1"
    vorlix=$work/$1
}
stall_printer() {
    rm -f "$work/lpt"
    mkfifo "$work/lpt"
    exec 4<>"$work/lpt"
    wrap_vorlix stalled-printer "export VORLIX_PRINTER='$work/lpt'"
}
drain_printer() { timeout 300 cat "$work/lpt" >/dev/null 4<&- & }

# Polls until the command "$@" succeeds, at most 10 seconds (or
# UNTIL_SECONDS).
until_true() {
    local i
    for i in $(seq 1 $((${UNTIL_SECONDS:-10} * 20))); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
shows() { screen | grep -qF -- "$1"; }
lacks() { ! screen | grep -qF -- "$1"; }
pad40() {  # printf pads bytes, not characters
    local text=$1
    while [ ${#text} -lt 40 ]; do text+=" "; done
    printf '%s' "$text"
}
row_is() { [ "$(row "$1")" = "$(pad40 "$2")" ]; }
wait_for() { until_true shows "$1" || fail "the screen does not show: $1"; }
wait_gone() { until_true lacks "$1" || fail "the screen still shows: $1"; }
wait_row() {
    until_true row_is "$1" "$2" ||
        fail "row $1 is \"$(row "$1")\", expected \"$(pad40 "$2")\""
}
wait_exit() { until_true test -s "$work/rc" || fail "vorlix did not end"; }
alive() { kill -0 "$(vorlix_pid)" 2>/dev/null; }
# What the process has done so far, counted by the kernel: processor time
# in clock ticks, bytes read. Neither depends on how fast the machine is.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$(vorlix_pid)/stat"; }
bytes_read() { awk '$1 == "rchar:" { print $2 }' "/proc/$(vorlix_pid)/io"; }
mark_work() { work_mark=$(cpu_ticks); }
computing() { [ "$(cpu_ticks)" -ge $((work_mark + $(getconf CLK_TCK) / 5)) ]; }
mark_reads() { reads_mark=$(bytes_read); }
has_read() { [ "$(bytes_read)" -ge $((reads_mark + $1)) ]; }

# True when a headless run of the lines "$@" prints a line matching the
# extended regular expression in $expect: the parts of the calculator a
# check relies on are there.
works() {
    local input
    input=$(printf '%s\n' "$@" E)
    timeout 60 "$vorlix" M <<<"$input" 2>/dev/null | grep -Eq -- "$expect"
}
