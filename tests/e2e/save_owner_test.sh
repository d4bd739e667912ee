#!/usr/bin/env bash
# save_owner_test.sh — SAVE keeps who may read the file: the new file gets
# the old one's owner and group as far as the saver may set them (root
# both, a member of the group the group) and its mode; a file with a second
# name (hard link) and a file nobody may write are not replaced, also by
# root; a link keeps pointing where it did. Needs root, to hand files to
# other users and to save as one; skips otherwise.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: needs root to own files as other users"
    exit 0
fi
# The folder is a shared group folder of group 100.
chmod 711 "$WORK"
mkdir "$WORK/S" && chgrp 100 "$WORK/S" && chmod 2775 "$WORK/S"
export VORLIX_PRINTER="$WORK/S/printer.txt"

# save WHO FILE — runs X=2, SAVE FILE, j in the shared folder as root or
# as "member" (nobody, whose groups are nogroup and 100); sets RC and OUT.
save() {
    local who=$1 file=$2
    local -a as=()
    [ "$who" = member ] && as=(setpriv --reuid=nobody --regid=nogroup --groups=100)
    printf 'X=2\nSAVE %s\nj\n' "$file" >"$WORK/.stdin"
    (cd "$WORK/S" && timeout 20 "${as[@]}" "$VORLIX" M <"$WORK/.stdin" >"$WORK/.stdout" 2>"$WORK/.stderr")
    RC=$?
    OUT=$(trim_lines <"$WORK/.stdout")
}
asked=$(printf '       2\nDatei existiert, überschreiben? (j/n)')
written=$(printf 'X=2\r\n')
old=$(printf 'OLD=1\r\n')

# saver | owner:group mode of the old file | owner:group mode afterwards |
# what the file holds afterwards ("new" or "old")
cases=(
    'root|1234:100 640|1234:100 640|new'
    'root|65534:65534 600|65534:65534 600|new'
    'member|1:100 660|65534:100 660|new'
    'member|65534:65534 664|65534:65534 664|new'
    'root|0:0 444|0:0 444|old'
    'root|1234:100 440|1234:100 440|old'
    'member|1:100 440|1:100 440|old'
)
for c in "${cases[@]}"; do
    IFS='|' read -r who before after holds <<<"$c"
    rm -f "$WORK/S/W.clc"
    printf 'OLD=1\r\n' >"$WORK/S/W.clc"
    chown "${before% *}" "$WORK/S/W.clc"
    chmod "${before#* }" "$WORK/S/W.clc"
    save "$who" W
    got=$(stat -c '%u:%g %a' "$WORK/S/W.clc")
    want_out=$asked
    want_content=$written
    if [ "$holds" = old ]; then
        want_out=$asked$'\nspeichern fehlgeschlagen'
        want_content=$old
    fi
    debris=$(ls -A "$WORK/S" | grep '^\.W' || true)
    expect_true "$who over $before: $after, $holds content" test "$RC" = 0 -a "$OUT" = "$want_out" \
        -a "$got" = "$after" -a "$(cat "$WORK/S/W.clc")" = "$want_content" -a -z "$debris"
done

# A second name: not replaced, both names keep the old content, as one file.
rm -f "$WORK/S/W.clc"
printf 'OLD=1\r\n' >"$WORK/S/W.clc"
ln "$WORK/S/W.clc" "$WORK/S/TWIN.clc"
save root W
expect_true "a file with two names stays one file, unchanged" test "$RC" = 0 \
    -a "$OUT" = "$asked"$'\nspeichern fehlgeschlagen' -a "$(stat -c %h "$WORK/S/W.clc")" = 2 \
    -a "$WORK/S/W.clc" -ef "$WORK/S/TWIN.clc" -a "$(cat "$WORK/S/TWIN.clc")" = "$old"

# A link to a user's file: the link stays, the file it names gets the new
# content and keeps its owner, group and mode.
mkdir "$WORK/S/real"
printf 'OLD=1\r\n' >"$WORK/S/real/W.clc"
chown 1234:100 "$WORK/S/real/W.clc"
chmod 640 "$WORK/S/real/W.clc"
ln -s real/W.clc "$WORK/S/L.clc"
save root L
expect_true "a link keeps pointing at the file, which keeps its owner" test "$RC" = 0 \
    -a "$OUT" = "$asked" -a -L "$WORK/S/L.clc" -a "$(readlink "$WORK/S/L.clc")" = real/W.clc \
    -a "$(stat -c '%u:%g %a' "$WORK/S/real/W.clc")" = "1234:100 640" \
    -a "$(cat "$WORK/S/real/W.clc")" = "$written"

finish
