#!/usr/bin/env bash
# draw_png_test.sh — a headless DRAW writes its plot as a PNG picture.
#
# Runs `DRAW SIN(0,360)` in stream mode with VORLIX_PLOT_PNG set, decodes
# the picture with a small PNG reader (python3 and zlib only) and checks the
# dot plane in it: 960 x 256 pixels of 4 x 4 squares in two colours, the
# sine's 135 samples on the rows the scaling gives, the dotted axes and the
# labels in their columns. Then: a second plot replaces the file, leaving
# nothing beside it, and a picture that cannot be written changes nothing
# the user sees.
set -euo pipefail
vorlix=${1:?usage: draw_png_test.sh path/to/vorlix}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The plot's wait takes the next input as its key ("k"); E ends the run.
script=$'DRAW SIN(0,360)\nk\nE\n'
run() {  # run PICTURE-PATH OUTPUT-FILE
    VORLIX_PLOT_PNG="$1" timeout 20 "$vorlix" M <<<"$script" >"$2" 2>"$2.err" ||
        fail "vorlix exited with $? (picture $1)"
}

run "$dir/p.png" "$dir/out-png.txt"
[ -s "$dir/p.png" ] || fail "no picture written"
if grep -q "nicht definiert" "$dir/out-png.txt"; then fail "DRAW found nothing to plot"; fi
[ ! -s "$dir/out-png.txt.err" ] || fail "standard error: $(cat "$dir/out-png.txt.err")"

python3 - "$dir/p.png" <<'PY'
import math, struct, sys, zlib

def fail(message):
    sys.exit("FAIL: " + message)

data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    fail("no PNG signature")
pos, chunks = 8, []
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
    if zlib.crc32(kind + body) != crc:
        fail("bad CRC in " + kind.decode())
    chunks.append((kind, body))
    pos += 12 + length
if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
    fail("chunks out of order")
width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
if (width, height, depth, colour, interlace) != (960, 256, 8, 2, 0):
    fail(f"header {width}x{height} depth {depth} colour {colour} interlace {interlace}")
raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))

# Undo the per-row filters (RGB, 3 bytes a pixel).
stride, rows, prior = width * 3, [], bytearray(width * 3)
for y in range(height):
    kind = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b = prior[i]
        c = prior[i - 3] if i >= 3 else 0
        if kind == 1:
            line[i] = (line[i] + a) & 255
        elif kind == 2:
            line[i] = (line[i] + b) & 255
        elif kind == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            fail(f"filter {kind}")
    rows.append(line)
    prior = line

dark, light = bytes.fromhex("1a1f16"), bytes.fromhex("c7d3b0")
dots = [[False] * 240 for _ in range(64)]
for r in range(64):
    for c in range(240):
        square = {bytes(rows[4 * r + dy][12 * c + 3 * dx:12 * c + 3 * dx + 3])
                  for dy in range(4) for dx in range(4)}
        if len(square) != 1 or not square <= {dark, light}:
            fail(f"dot ({c},{r}) is no square of one of the two colours: {square}")
        dots[r][c] = square == {dark}

# The sine over 0..360 degrees: every sample defined, ymin = -ymax.
ys = [math.sin(i * (360 / 134) * math.pi / 180) for i in range(135)]
bottom, top = min(ys) / 2, max(ys) / 2          # half scale, as drawn
scale = 63 / (top - bottom)
nearest = lambda z: int(math.copysign(math.floor(abs(z) + 0.5), z))
expected = {(i, nearest(62.95 - (y / 2 - bottom) * scale)) for i, y in enumerate(ys)}
expected |= {(c, nearest(62.95 + bottom * scale)) for c in range(0, 135, 2)}  # row 31
expected |= {(0, r) for r in range(0, 63, 2)}   # the abscissa 0 is on column 0
plot = {(c, r) for r in range(64) for c in range(140) if dots[r][c]}
if plot != expected:
    fail(f"plot area: missing {sorted(expected - plot)[:8]}, extra {sorted(plot - expected)[:8]}")

# Labels: glyph rows only (7 above each y of 7 15 23 31 40 48 56 64), from
# column 140 to 235.
label_rows = {y - 7 + k for y in (7, 15, 23, 31, 40, 48, 56, 64) for k in range(7)}
for y in (7, 15, 23, 31, 40, 48, 56, 64):
    if not any(dots[r][c] for r in range(y - 7, y) for c in range(140, 236)):
        fail(f"no label above row {y}")
for r in range(64):
    for c in range(140, 240):
        if dots[r][c] and (r not in label_rows or c > 235):
            fail(f"label dot at ({c},{r})")
PY

# A second plot replaces the picture; nothing is left beside it.
printf 'old' >"$dir/p.png"
run "$dir/p.png" "$dir/out-again.txt"
[ "$(head -c 4 "$dir/p.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "picture not replaced"
[ "$(ls -A "$dir" | grep -c 'p\.png')" = 1 ] || fail "left behind: $(ls -A "$dir")"

# Without the variable, and with a picture that cannot be written, the user
# sees the same as with the picture.
run "" "$dir/out-none.txt"
run "$dir/missing/p.png" "$dir/out-fail.txt"
cmp -s "$dir/out-png.txt" "$dir/out-none.txt" || fail "output differs without picture"
cmp -s "$dir/out-png.txt" "$dir/out-fail.txt" || fail "output differs when the picture fails"
[ ! -s "$dir/out-fail.txt.err" ] || fail "standard error on a failed picture"
[ ! -e "$dir/missing" ] || fail "a directory was created"
echo "PASS"
