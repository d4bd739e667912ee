#!/usr/bin/env bash
# doc_examples_test.sh — runs every example of the README, the user guide
# and the man page, and compares its output with what the document shows.
#
# The documents mark their examples; this script is the only place that
# knows how. In Markdown, fenced blocks by their info string:
#   ```input    input lines, fed to `vorlix M` (stream mode)
#   ```keys     keys, one line each ended by Enter, fed to `vorlix` (the
#               transcript of a session: banner, prompts, echoed lines)
#   ```output   what the last input or keys block before it prints
#   ```console  a shell session: each "$ " line is a command (vorlix on the
#               PATH), the lines after it are its output
# In the man page the same kinds stand in a comment line '.\" example: KIND'
# right before the .EX ... .EE block (roff escapes \e \- \(aq \(dq \& are
# undone).
#
# Each document runs in a fresh directory holding the example workspaces of
# docs/examples, its examples in order, so a later example may LOAD what an
# earlier one saved. Lines are compared without trailing blanks (number
# texts end in blanks that editors drop).
set -u
VORLIX=$(realpath "${1:?usage: bash doc_examples_test.sh path/to/vorlix}")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
unset VORLIX_PRINTER VORLIX_PLOT_PNG
export PATH="$SCRATCH/bin:$PATH"
mkdir "$SCRATCH/bin"
ln -s "$VORLIX" "$SCRATCH/bin/vorlix"
passed=0
failed=0

# extract DOCUMENT DIR — writes DIR/NNN.KIND, one file per example block.
extract() {
    awk -v dir="$2" '
        function open_block(kind) { n++; file = sprintf("%s/%03d.%s", dir, n, kind); printf "" > file }
        function unroff(s) {
            gsub(/\\-/, "-", s); gsub(/\\\(aq/, "\047", s); gsub(/\\\(dq/, "\"", s)
            gsub(/\\&/, "", s); gsub(/\\e/, "\\", s); return s
        }
        FILENAME ~ /\.md$/ {
            if (file == "" && $0 ~ /^```(input|keys|output|console)$/) { open_block(substr($0, 4)); next }
            if (file != "" && $0 ~ /^```$/) { close(file); file = ""; next }
            if (file != "") print > file
            next
        }
        {
            if ($0 ~ /^\.\\" example: (input|keys|output|console)$/) { kind = $3; next }
            if (kind != "" && $0 == ".EX") { open_block(kind); kind = ""; next }
            if (file != "" && $0 == ".EE") { close(file); file = ""; next }
            if (file != "") print unroff($0) > file
        }
    ' "$1"
}

trim() { sed 's/ *$//' "$@"; }

report() {  # NAME EXPECTED-FILE ACTUAL-FILE
    if diff -q <(trim "$2") <(trim "$3") >/dev/null; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: %s\n' "$1"
        diff <(trim "$2") <(trim "$3") | sed 's/^/    /'
    fi
}

# run_console DIR FILE — runs the "$ " commands of FILE in DIR; writes
# FILE.want and FILE.got.
run_console() {
    local dir=$1 file=$2 line
    : >"$file.want"
    : >"$file.got"
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$file.want"
        if [[ $line == '$ '* ]]; then
            printf '%s\n' "$line" >>"$file.got"
            (cd "$dir" && timeout 20 bash -c "${line#\$ }" </dev/null >>"$file.got" 2>&1)
        fi
    done <"$file"
}

for document in README.md docs/guide.md docs/vorlix.1; do
    blocks="$SCRATCH/blocks-${document//\//-}"
    work="$SCRATCH/work-${document//\//-}"
    mkdir "$blocks" "$work"
    cp "$ROOT"/docs/examples/*.clc "$work/"
    extract "$ROOT/$document" "$blocks"
    count=0
    pending=""
    for block in "$blocks"/*; do
        [ -e "$block" ] || continue
        name="$document example $(basename "$block")"
        case "$block" in
            *.input | *.keys)
                [ -n "$pending" ] && { failed=$((failed + 1)); printf 'FAIL: %s has no output block\n' "$pending"; }
                pending=$block
                ;;
            *.output)
                if [ -z "$pending" ]; then
                    failed=$((failed + 1))
                    printf 'FAIL: %s follows no input block\n' "$name"
                    continue
                fi
                args=()
                [[ $pending == *.input ]] && args=(M)
                (cd "$work" && timeout 20 "$VORLIX" "${args[@]}" <"$pending" >"$pending.got" 2>&1)
                report "$name" "$block" "$pending.got"
                pending=""
                count=$((count + 1))
                ;;
            *.console)
                run_console "$work" "$block"
                report "$name" "$block.want" "$block.got"
                count=$((count + 1))
                ;;
        esac
    done
    [ -n "$pending" ] && { failed=$((failed + 1)); printf 'FAIL: %s has no output block\n' "$pending"; }
    if [ "$count" -eq 0 ]; then
        failed=$((failed + 1))
        printf 'FAIL: %s shows no example\n' "$document"
    fi
done

printf '%s: %d passed, %d failed\n' "$(basename "$0" .sh)" "$passed" "$failed"
[ "$failed" -eq 0 ]
