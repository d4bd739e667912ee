#!/usr/bin/env bash
# package_test.sh — install, man page and Debian package of the build.
#
# Installs the build that made the binary into a scratch prefix and packs
# it with cpack -G DEB; both binaries must run, the files must be where
# the guide says, the page must render without a warning, and the
# package's version must be the banner's.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$VORLIX")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/.*VersionNumber = "\([^"]*\)".*/\1/p' "$ROOT/src/base/version.h")

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
for file in bin/vorlix share/man/man1/vorlix.1 share/doc/vorlix/README.md share/doc/vorlix/guide.md \
    share/doc/vorlix/LICENSE share/doc/vorlix/examples/CURVE.clc share/doc/vorlix/pictures/plot.png; do
    expect_true "installed: $file" test -f "$WORK/prefix/$file"
done
expect_true "the picture script is not installed" test ! -e "$WORK/prefix/share/doc/vorlix/pictures/make_pictures.sh"
expect_true "the installed binary runs 2+3" \
    test "$(printf '2+3\n' | "$WORK/prefix/bin/vorlix" M | sed 's/ *$//')" = "       5"

page="$WORK/prefix/share/man/man1/vorlix.1"
warnings=$(groff -man -ww -z "$page" 2>&1; MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
expect_true "the man page renders without a warning" test -z "$warnings"
expect_true "the man page carries the version" grep -q "^\.TH VORLIX 1 .*\"Vorlix $version\"" "$page"
expect_true "the banner carries the version" test "$("$VORLIX" --version)" = "Vorlix V $version"
project=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
expect_true "CMake's project version is the number of the version" test "$project" = "${version%%[a-z]*}"

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >/dev/null 2>"$WORK/cpack.err")
arch=$(dpkg --print-architecture)
deb="$WORK/package/vorlix_${version}_${arch}.deb"
expect_true "cpack makes vorlix_${version}_${arch}.deb" test -f "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
expect_true "package version" test "$(field Version)" = "$version"
expect_true "package section" test "$(field Section)" = math
expect_true "package maintainer" test -n "$(field Maintainer)"
expect_true "package description" test -n "$(field Description)"
expect_true "package depends on the C library" grep -q libc6 <<<"$(field Depends)"
dpkg-deb -x "$deb" "$WORK/unpacked"
expect_true "the packaged binary runs 2+3" \
    test "$(printf '2+3\n' | "$WORK/unpacked/usr/bin/vorlix" M | sed 's/ *$//')" = "       5"
expect_true "the package holds the guide" test -f "$WORK/unpacked/usr/share/doc/vorlix/guide.md"

finish
