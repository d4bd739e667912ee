# lib.sh — shared helpers of the end-to-end transcripts.
#
# Sourced by each *_test.sh with the path of the binary as $1. Every run
# happens in a fresh work directory (files a case writes land there), with
# the printer going to a file in it, standard input from the case and a
# timeout of 20 seconds: a hang fails the case, it never stalls the suite.

set -u
VORLIX=$(realpath "${1:?usage: bash script.sh path/to/vorlix}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export VORLIX_PRINTER="$WORK/printer.txt"
unset VORLIX_PLOT_PNG
passed=0
failed=0

# run_vorlix INPUT ARGS... — runs the binary in $WORK with the bytes of the
# printf format INPUT on standard input; sets OUT (standard output), ERR
# (standard error) and RC (the exit code, 124 after a timeout).
run_vorlix() {
    local input=$1
    shift
    # shellcheck disable=SC2059  # the input is a printf format on purpose
    printf -- "$input" >"$WORK/.stdin"
    (cd "$WORK" && timeout 20 "$VORLIX" "$@" <"$WORK/.stdin" >"$WORK/.stdout" 2>"$WORK/.stderr")
    RC=$?
    OUT=$(cat "$WORK/.stdout")
    ERR=$(cat "$WORK/.stderr")
    [ -z "${VORLIX_SEED_DIR:-}" ] || keep_seed "$@"
}

# keep_seed ARGS... — with VORLIX_SEED_DIR set (tests/fuzz/make_seeds.sh),
# keeps the case's input as a fuzzing seed: its arguments as the first lines,
# then standard input; a stream-mode case (argument M) for the stream
# target, any other for the keys target, and each workspace file it left
# for the load target.
keep_seed() {
    local target=keys arg seed
    for arg in "$@"; do [ "$arg" = M ] && target=stream; done
    mkdir -p "$VORLIX_SEED_DIR/$target" "$VORLIX_SEED_DIR/load"
    seed=$(mktemp "$VORLIX_SEED_DIR/$target/e2e-XXXXXX")
    { for arg in "$@"; do [ "$arg" = M ] || printf '%s\r' "$arg"; done; cat "$WORK/.stdin"; } >"$seed"
    for arg in "$WORK"/*.clc "$WORK"/*.TXT; do
        [ -f "$arg" ] && cp "$arg" "$(mktemp "$VORLIX_SEED_DIR/load/e2e-XXXXXX")"
    done
    return 0
}

pass() { passed=$((passed + 1)); }
fail() {
    failed=$((failed + 1))
    printf 'FAIL: %s\n' "$1"
    [ $# -gt 1 ] && printf '%s\n' "$2"
}

# Each line without its trailing blanks: number texts are 16 columns wide
# and end in blanks the heredocs would not keep.
trim_lines() { sed 's/ *$//'; }

# expect_transcript NAME INPUT RC [ARGS...] <<'EOF' ... EOF
# Runs the case and compares standard output (each line without trailing
# blanks) with the heredoc, the exit code with RC; standard error must be
# empty.
expect_transcript() {
    local expected
    expected=$(cat)
    check_transcript "$expected" "$@"
}

# read_banner — sets start_banner to the program's own banner: the two lines
# a run without input shows before its prompt (startup_test.sh checks their
# text). It holds neither % nor \, so it may stand in a printf format.
read_banner() {
    [ -n "${start_banner:-}" ] || start_banner=$(cd "$WORK" && timeout 20 "$VORLIX" </dev/null | sed -n 1,2p)
}

# expect_session NAME INPUT RC [ARGS...] <<'EOF' — a prompt-mode run: as
# expect_transcript, with the start banner in front of the heredoc.
expect_session() {
    local expected
    read_banner
    expected=$(printf '%s\n\n' "$start_banner"; cat)
    check_transcript "$expected" "$@"
}

check_transcript() {
    local expected=$1 name=$2 input=$3 want_rc=$4
    shift 4
    local actual
    expected=$(printf '%s\n' "$expected" | trim_lines)
    run_vorlix "$input" "$@"
    actual=$(printf '%s\n' "$OUT" | trim_lines)
    if [ "$actual" != "$expected" ]; then
        fail "$name" "$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/    /')"
    elif [ "$RC" != "$want_rc" ]; then
        fail "$name" "    exit code $RC, expected $want_rc"
    elif [ -n "$ERR" ]; then
        fail "$name" "    standard error: $ERR"
    else
        pass
    fi
}

# expect_file NAME PATH BYTES — the file in $WORK holds exactly the bytes of
# the printf format BYTES.
expect_file() {
    local name=$1 path=$2
    # shellcheck disable=SC2059
    if cmp -s <(printf -- "$3") "$WORK/$path"; then
        pass
    else
        fail "$name" "    $path: $(od -c "$WORK/$path" 2>&1 | head -5)"
    fi
}

# expect_true NAME COMMAND... — a plain check.
expect_true() {
    local name=$1
    shift
    if "$@"; then pass; else fail "$name"; fi
}

# The closing line; the script fails when any case failed.
finish() {
    printf '%s: %d passed, %d failed\n' "$(basename "$0" .sh)" "$passed" "$failed"
    [ "$failed" -eq 0 ]
}
