#!/usr/bin/env bash
# sandbox_test.sh — the fuzz targets reach no file outside the folder of the
# run, and leave no folder behind, run alone or in fork mode.
#   bash tests/fuzz/sandbox_test.sh BUILD-FUZZ-DIR
# Each target runs inputs that save and load "../X", "/tmp/…" and an
# absolute path, from a work folder of this test's own; afterwards nothing
# may exist under those names and the runs' folder must be empty. Fork mode
# mutates its inputs into names nobody can foresee, so it starts from a
# harmless one and shows that the folders of its jobs go too.
set -euo pipefail
build=$(realpath "${1:?usage: bash sandbox_test.sh build-fuzz}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
escape=/tmp/vorlix-escape-$$
mkdir -p "$work/run" "$work/tmp" "$work/inputs" "$work/harmless"
printf 'X=1\nSAVE A\nj\nLOAD A\n' >"$work/harmless/save"
names=("../X" "../../X" "$escape" "$work/ABS" "..\\Y" "/dev/shm/vorlix-escape-$$")
lines=""
for name in "${names[@]}"; do lines+="X=1"$'\n'"SAVE $name"$'\n'"j"$'\n'"LOAD $name"$'\n'; done
printf '%s' "$lines" >"$work/inputs/stream"
printf 'M\n%s' "$lines" >"$work/inputs/keys-stream"
# In prompt mode each line ends with Enter (13).
printf '%s' "$lines" | tr '\n' '\r' >"$work/inputs/keys"
status=0
for target in stream keys load; do
    (cd "$work/run" && TMPDIR="$work/tmp" "$build/${target}_fuzz" "$work"/inputs/* >"$work/$target.log" 2>&1) ||
        { echo "FAIL: $target did not run the inputs"; tail -20 "$work/$target.log"; status=1; }
    (cd "$work/run" && TMPDIR="$work/tmp" "$build/${target}_fuzz" -fork=1 -runs=200 \
        -max_len=256 "$work/harmless" >"$work/$target-fork.log" 2>&1) ||
        { echo "FAIL: $target in fork mode"; tail -20 "$work/$target-fork.log"; status=1; }
done
for left in "$work"/X* "$work"/ABS* "$work/tmp"/X* "$escape"* /dev/shm/vorlix-escape-$$*; do
    [ -e "$left" ] || continue
    echo "FAIL: a fuzz input wrote $left"
    rm -f "$left"
    status=1
done
if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "FAIL: scratch folders left behind:"; ls -A "$work/tmp"; status=1
fi
if [ -n "$(ls -A "$work/run")" ]; then
    echo "FAIL: files left in the fuzzer's own folder:"; ls -A "$work/run"; status=1
fi
[ "$status" = 0 ] && echo "sandbox: no file outside the runs' folders, no folder left"
exit "$status"
