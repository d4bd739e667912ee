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
    (cd "$WORK" && timeout 20 strace -f -qq -o /dev/null "$@" -- env --default-signal "$VORLIX" M \
        <"$WORK/.stdin" >"$WORK/.stdout" 2>"$WORK/.stderr")
    RC=$?
    OUT=$(trim_lines <"$WORK/.stdout")
}
holds() { [ "$(cat "$WORK/W.clc")" = "$(printf "$1")" ]; }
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

# A signal at the file's fsync, before the rename, and at the folder's,
# after it: the tracer sends it as the call begins, whatever the machine's
# speed.
declare -A number=([INT]=2 [TERM]=15 [HUP]=1)
for signal in INT TERM HUP; do
    rc=$((128 + number[$signal]))
    printf 'A=1\r\n' >"$WORK/W.clc"
    run_traced "$save" -e trace=fsync -e "inject=fsync:signal=$signal:when=1"
    expect_save "SIG$signal before the rename" "$rc" Abbruch 'A=1\r\n'

    printf 'A=1\r\n' >"$WORK/W.clc"
    run_traced "$save" -e trace=fsync -e "inject=fsync:signal=$signal:when=2"
    expect_save "SIG$signal after the rename" "$rc" "" 'A=2\r\n'
done

finish
