#!/usr/bin/env bash
# Makes the seed corpora in tests/fuzz/seeds/ from the end-to-end cases: the
# input of every headless case, and every workspace file the cases leave.
# Run it against a built binary (bash scripts/test first) when the cases
# change: bash tests/fuzz/make_seeds.sh build/vorlix
set -euo pipefail
cd "$(dirname "$0")/../.."
vorlix=$(realpath "${1:-build/vorlix}")
seeds=$PWD/tests/fuzz/seeds
rm -rf "$seeds"/stream/e2e-* "$seeds"/stream/tables-* "$seeds"/keys/e2e-* "$seeds"/load/e2e-*
for script in tests/e2e/*_test.sh; do
    case $script in */terminal_*) continue ;; esac
    (cd tests/e2e && VORLIX_SEED_DIR=$seeds bash "$(basename "$script")" "$vorlix" >/dev/null 2>&1) || true
done
# The texts of the engine's and the shell's test tables (the first string of
# each table row, C escapes as printf reads them), 40 lines to a stream seed.
grep -ohE '^\s*\{"([^"\\]|\\.)*"' tests/engine/*.cpp tests/shell/*.cpp |
    sed -E 's/^\s*\{"//; s/"$//' | grep -v '^$' | split -l 40 - "$seeds/stream/tables-"
for seed in "$seeds"/stream/tables-*; do
    printf '%b\n' "$(cat "$seed")" >"$seed.tmp" && mv "$seed.tmp" "$seed"
done
# Equal inputs are one seed.
for target in stream keys load; do
    declare -A seen=()
    for seed in "$seeds/$target"/e2e-*; do
        sum=$(md5sum <"$seed" | cut -d' ' -f1)
        if [ -n "${seen[$sum]:-}" ]; then rm "$seed"; else seen[$sum]=1; mv "$seed" "$seeds/$target/e2e-$sum"; fi
    done
    unset seen
done
ls "$seeds"/* | wc -l
