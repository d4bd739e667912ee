#!/usr/bin/env bash
# pictures_test.sh — the README's pictures are what the program makes now.
#
# Makes the pictures afresh with docs/pictures/make_pictures.sh and compares
# them with the committed ones, and the README's text captures with those
# files. When the program's look changes on purpose, run the script and
# copy the captures into the README.
set -u
vorlix=$(realpath "${1:?usage: pictures_test.sh path/to/vorlix}")
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 0; }
root=$(cd "$(dirname "$0")/../.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
failed=0
bash "$root/docs/pictures/make_pictures.sh" "$vorlix" "$fresh" || exit 1
for picture in plot.png plot.txt screen.txt; do
    if ! cmp -s "$fresh/$picture" "$root/docs/pictures/$picture"; then
        echo "FAIL: docs/pictures/$picture differs from what the program makes now"
        failed=1
    fi
done
readme=$(<"$root/README.md")
for capture in plot.txt screen.txt; do
    if [[ $readme != *"$(<"$root/docs/pictures/$capture")"* ]]; then
        echo "FAIL: README.md does not show docs/pictures/$capture"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "pictures_test: the pictures are current"
exit "$failed"
