#!/usr/bin/env bash
# package_test.sh — install, man page and Debian package of the build.
#
# Installs the build that made the binary into a scratch prefix and packs
# it with cpack -G DEB; both binaries must run, the files must be where
# the guide says, the links of the installed documents must resolve where
# they are installed, the page must render without a warning, and the
# package's version must be the banner's. The package links Debian's
# shared libraries, carries a machine-readable copyright, a changelog.gz
# and the man page compressed with gzip -9n; where lintian is installed,
# `lintian --pedantic` must report no error and no warning (its infos are
# shown).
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
# Hardened, unless the build is a sanitizer's (which checks more itself).
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
if [ "$(cached VORLIX_SANITIZE)" != ON ] && [ "$(cached VORLIX_HARDEN)" != OFF ]; then
    imports=$(nm -D "$WORK/prefix/bin/vorlix")
    expect_true "the installed binary has the stack protector" grep -q " U __stack_chk_fail" <<<"$imports"
    expect_true "the installed binary calls the checked (fortified) forms" grep -Eq " U __(memcpy|snprintf)_chk" <<<"$imports"
fi
for library in libncursesw libpng16; do
    expect_true "the installed binary links the shared $library" \
        grep -q "$library\.so" <<<"$(readelf -d "$WORK/prefix/bin/vorlix")"
done

# broken_links FILE... — each relative Markdown link of the files (without
# its #fragment) that names nothing beside the file that holds it. Code
# (fenced or indented blocks, `spans`) holds no links.
broken_links() {
    local file target
    for file in "$@"; do
        awk '/^```/ { fenced = !fenced; next } !fenced && !/^    /' "$file" | sed 's/`[^`]*`//g' |
            grep -o '](\([^)]*\))' | sed 's/^](//; s/)$//; s/#.*//' | while read -r target; do
            case $target in '' | http://* | https://* | mailto:*) continue ;; esac
            [ -e "$(dirname "$file")/$target" ] || printf '%s: %s\n' "${file##*/}" "$target"
        done
    done
}
docs="$WORK/prefix/share/doc/vorlix"
expect_true "the installed README links something" grep -q '](' "$docs/README.md"
broken=$(broken_links "$docs"/*.md)
expect_true "the links of the installed documents resolve: ${broken:-none broken}" test -z "$broken"

page="$WORK/prefix/share/man/man1/vorlix.1"
warnings=$(groff -man -ww -z "$page" 2>&1; MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
expect_true "the man page renders without a warning" test -z "$warnings"
expect_true "the man page carries the version" grep -q "^\.TH VORLIX 1 .*\"Vorlix $version\"" "$page"
expect_true "the banner carries the version" test "$("$VORLIX" --version)" = "Vorlix V $version"
# The release date is the changelog's; every section a well-kept page has.
released=$(date -u -d "$(sed -n 's/^ -- .*@  //p' "$ROOT/cmake/changelog.in")" +%F)
expect_true "the man page carries the release date $released" grep -q "^\.TH VORLIX 1 $released " "$page"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES BUGS AUTHORS \
    COPYRIGHT "SEE ALSO"; do
    expect_true "the man page has the section $section" grep -qx "\.SH \"\?$section\"\?" "$page"
done
# ENVIRONMENT names the terminal's variables and every VORLIX_ variable
# the program reads; --help names each variable the page names.
environment=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' "$page" | grep -A1 '^\.TP' | grep -oE '[A-Z][A-Z_]{2,}' | sort -u)
read_by_program=$(grep -rhoE 'getenv\("[A-Z_]+"\)' "$ROOT/src" | grep -oE '[A-Z][A-Z_]+' | sort -u)
for variable in TERM LANG LC_ALL LC_CTYPE $read_by_program; do
    expect_true "the man page's ENVIRONMENT names $variable" grep -qx "$variable" <<<"$environment"
done
help=$("$VORLIX" --help)
for variable in $environment; do
    expect_true "--help names $variable" grep -qw "$variable" <<<"$help"
done
# Installed, the page names the documentation folder of its prefix and the
# configured maintainer.
docdir=$(sed 's/-/\\-/g' <<<"$WORK/prefix/share/doc/vorlix")
expect_true "the installed man page names the prefix's documentation folder" grep -qF "$docdir/guide.md" "$page"
expect_true "the installed man page names no other documentation folder" \
    test -z "$(grep -F /share/doc/ "$page" | grep -vF "$docdir")"
maintainer=$(cached VORLIX_MAINTAINER)
expect_true "BUGS names the maintainer's address" grep -qxF ".MT $(sed 's/.*<\(.*\)>/\1/' <<<"$maintainer")" "$page"
if command -v lexgrog >/dev/null; then
    expect_true "the whatis line is whole: $(lexgrog "$page")" \
        test "$(lexgrog "$page" | sed 's/^[^"]*"//; s/"$//')" = \
        "$(sed -n '/^\.SH NAME/{n;p}' "$page" | sed 's/\\-/-/')"
fi
project=$(cached CMAKE_PROJECT_VERSION)
expect_true "CMake's project version is the number of the version" test "$project" = "${version%%[a-z]*}"

# Two packages of one commit are the same bytes without SOURCE_DATE_EPOCH
# set: every time in them is the last commit's.
unset SOURCE_DATE_EPOCH
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >/dev/null 2>"$WORK/cpack.err")
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/again" >/dev/null 2>>"$WORK/cpack.err")
arch=$(dpkg --print-architecture)
deb="$WORK/package/vorlix_${version}_${arch}.deb"
expect_true "cpack makes vorlix_${version}_${arch}.deb" test -f "$deb"
expect_true "two packages of one commit are the same bytes" cmp -s "$deb" "$WORK/again/${deb##*/}"
commit_time=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || true)
if [ -n "$commit_time" ]; then
    times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
    expect_true "every file time is the last commit's ($times)" \
        test "$times" = "$(date -u -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')"
fi
field() { dpkg-deb -f "$deb" "$1"; }
expect_true "package version" test "$(field Version)" = "$version"
expect_true "package section" test "$(field Section)" = math
expect_true "package maintainer" test -n "$(field Maintainer)"
expect_true "package description" test -n "$(field Description)"
expect_true "package maintainer has an address" grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)"
for dependency in libc6 libncursesw6 libpng16-16; do
    expect_true "package depends on $dependency" grep -q "$dependency" <<<"$(field Depends)"
done
dpkg-deb -x "$deb" "$WORK/unpacked"
expect_true "the packaged binary runs 2+3" \
    test "$(printf '2+3\n' | "$WORK/unpacked/usr/bin/vorlix" M | sed 's/ *$//')" = "       5"
packaged="$WORK/unpacked/usr/share"
expect_true "the package holds the guide" test -f "$packaged/doc/vorlix/guide.md"
expect_true "the package's man page is the page (which names /usr) compressed with gzip -9n" \
    cmp -s "$packaged/man/man1/vorlix.1.gz" <(gzip -9nc "$ROOT/docs/vorlix.1")
expect_true "the package holds the list of changes" test -f "$packaged/doc/vorlix/NEWS.md"
expect_true "the package holds no uncompressed man page" test ! -e "$packaged/man/man1/vorlix.1"
expect_true "the package's changelog names the version" \
    grep -q "^vorlix ($version) " <(gzip -dc "$packaged/doc/vorlix/changelog.gz")
copyright="$packaged/doc/vorlix/copyright"
expect_true "the copyright file is machine-readable" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$copyright"
expect_true "the copyright file gives the MIT licence as Expat" grep -q '^License: Expat$' "$copyright"
expect_true "the copyright file holds the licence text" \
    grep -qF " $(sed -n 's/^\(Permission is hereby granted.*\)$/\1/p' "$ROOT/LICENSE")" "$copyright"

if command -v lintian >/dev/null; then
    lintian --pedantic --display-info "$deb" >"$WORK/lintian.out" 2>&1
    complaints=$(grep -E '^[EW]: ' "$WORK/lintian.out")
    expect_true "lintian --pedantic reports no error and no warning${complaints:+:
$complaints}" test -z "$complaints"
    grep -E '^[IPX]: ' "$WORK/lintian.out" | sed 's/^/lintian: /'
else
    echo "SKIP: lintian is not installed"
fi

# The Maintainer is set at configure time.
cmake -S "$ROOT" -B "$WORK/configured" -DVORLIX_TESTS=OFF \
    "-DVORLIX_MAINTAINER=Ada Example <ada@example.org>" >/dev/null 2>"$WORK/configure.err"
expect_true "VORLIX_MAINTAINER sets the package's Maintainer" \
    grep -qF 'set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ada Example <ada@example.org>")' "$WORK/configured/CPackConfig.cmake"
expect_true "VORLIX_MAINTAINER sets the man page's address" \
    grep -qF 'set(vorlix_maintainer "Ada Example <ada@example.org>")' "$WORK/configured/cmake_install.cmake"
expect_true "a Maintainer without an address is refused" \
    bash -c '! cmake -S "$1" -B "$2" -DVORLIX_TESTS=OFF -DVORLIX_MAINTAINER=nobody >/dev/null 2>&1' _ "$ROOT" "$WORK/refused"

finish
