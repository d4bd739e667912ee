#!/usr/bin/env bash
# save_faults_test.sh — SAVE's word matches the disk under injected faults
# (strace): a failed fsync of the file or a failed rename is "speichern
# fehlgeschlagen" with the old file whole; a failed sync of the folder after
# the rename is counted as done; a signal while the file is synced (before
# the rename) is "Abbruch" with the old file whole, and one while the folder
# is synced (after the rename) ends the program with the new file and no
# "Abbruch". Never a temporary file left. Skips when strace cannot trace.
source "$(dirname "$0")/lib.sh"

if ! strace -qq -o /dev/null -e trace=none true 2>/dev/null; then
    echo "SKIP: strace is missing or cannot trace here"
    exit 0
fi

# The leak checker of a sanitizer build cannot work under a tracer.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run_traced INPUT FILTER... — runs the binary under strace with the bytes of
# INPUT on standard input; sets OUT and RC.
run_traced() {
    local input=$1
    shift
    printf -- "$input" >"$WORK/.stdin"
    (cd "$WORK" && timeout 20 strace -f -qq -o /dev/null "$@" -- "$VORLIX" M \
        <"$WORK/.stdin" >"$WORK/.stdout" 2>"$WORK/.stderr")
    RC=$?
    OUT=$(trim_lines <"$WORK/.stdout")
}
# start_traced INPUT FILTER... — the same in the background; sets PID to
# the calculator's own process (strace's child).
start_traced() {
    local input=$1 i
    shift
    printf -- "$input" >"$WORK/.stdin"
    (cd "$WORK" && exec strace -f -qq -o /dev/null "$@" -- "$VORLIX" M \
        <"$WORK/.stdin" >"$WORK/.stdout" 2>"$WORK/.stderr") &
    TRACER=$!
    PID=""
    for i in $(seq 400); do
        PID=$(pgrep -P "$TRACER" 2>/dev/null | head -1) && [ -n "$PID" ] && return 0
        sleep 0.05
    done
    return 1
}
# until_true COMMAND... — polls COMMAND for up to 20 seconds.
until_true() {
    local i
    for i in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
# stop_traced SIGNAL — sends SIGNAL to the calculator, waits for the end
# (killing it after 20 seconds); sets RC and OUT.
stop_traced() {
    kill -s "$1" "$PID"
    until_true eval '! kill -0 "$PID" 2>/dev/null' || kill -s KILL "$PID" 2>/dev/null
    wait "$TRACER"
    RC=$?
    OUT=$(trim_lines <"$WORK/.stdout")
}
holds() { [ "$(cat "$WORK/W.clc")" = "$(printf "$1")" ]; }
new_file_synced() { [ -n "$(find "$WORK" -maxdepth 1 -name '.W.clc.*' -size 5c)" ]; }
no_debris() { [ -z "$(ls -A "$WORK" | grep '^\.W')" ]; }
# expect_save NAME RC LAST CONTENT — exit code, the transcript after the
# question (LAST: the one line after it, or nothing), the file, no debris.
asked=$(printf '       2\nDatei existiert, überschreiben? (j/n)')
expect_save() {
    local want=$asked${3:+$'\n'$3}
    if [ "$RC" != "$2" ]; then
        fail "$1" "    exit code $RC, expected $2"
    elif [ "$OUT" != "$want" ]; then
        fail "$1" "    transcript '$OUT', expected '$want'"
    elif ! holds "$4"; then
        fail "$1" "    the file holds '$(cat "$WORK/W.clc")'"
    elif ! no_debris; then
        fail "$1" "    debris: $(ls -A "$WORK")"
    else
        pass
    fi
}

save='A=2\nSAVE W\nj\nE\n'
rename=(-e inject=rename,renameat,renameat2:error=EIO)
cases=(
    "the file's fsync fails|1|speichern fehlgeschlagen|A=1\r|-e inject=fsync:error=EIO:when=1"
    "the rename fails|1|speichern fehlgeschlagen|A=1\r|${rename[*]}"
    "the folder's fsync fails|2||A=2\r|-e inject=fsync:error=EIO:when=2"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name _ out content filter <<<"$c"
    printf 'A=1\r\n' >"$WORK/W.clc"
    # shellcheck disable=SC2086  # the filter is several words
    run_traced "$save" $filter
    expect_save "$name" 0 "$out" "$content\n"
done

# A new name takes the exclusive rename: its failure leaves no file at all.
rm -f "$WORK/NEW.clc"
run_traced 'A=2\nSAVE NEW\nE\n' "${rename[@]}"
expect_true "a failed rename of a new name: '$OUT'" \
    test "$OUT" = "$(printf '       2\nspeichern fehlgeschlagen')"
expect_true "a failed rename of a new name leaves no file" test ! -e "$WORK/NEW.clc"

declare -A number=([INT]=2 [TERM]=15 [HUP]=1)
delay=(-e trace=fsync -e inject=fsync:delay_enter=3000000)
for signal in INT TERM HUP; do
    rc=$((128 + number[$signal]))
    # While the new file is synced, before the rename.
    printf 'A=1\r\n' >"$WORK/W.clc"
    start_traced "$save" "${delay[@]}:when=1"
    until_true new_file_synced || fail "SIG$signal before the rename" "    no new file seen"
    stop_traced "$signal"
    expect_save "SIG$signal before the rename" "$rc" Abbruch 'A=1\r\n'

    # While the folder is synced, after the rename.
    printf 'A=1\r\n' >"$WORK/W.clc"
    start_traced "$save" "${delay[@]}:when=2"
    until_true holds 'A=2\r\n' || fail "SIG$signal after the rename" "    the file was never replaced"
    stop_traced "$signal"
    expect_save "SIG$signal after the rename" "$rc" "" 'A=2\r\n'
done

finish
