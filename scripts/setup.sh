#!/usr/bin/env bash
# Installs what building and testing Vorlix needs, from Debian's packages,
# when it is missing. Safe to run again: it installs nothing that is there.
#
#   bash scripts/setup.sh        # the native program and its tests
#   bash scripts/setup.sh web    # and the web page: emscripten, chromium,
#                                # node with npm, and the page tests' npm
#                                # packages (npm ci, pinned by the lock file)
#   bash scripts/setup.sh --fuzz # and clang with its libFuzzer runtime
#                                # (scripts/fuzz): Debian's default clang
#                                # and the runtime package that follows it
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
          libncurses-dev libpng-dev tmux locales x11-utils
          groff-base man-db dpkg-dev lintian)
web=false
if [ "${1:-}" = "web" ]; then
    web=true
    packages+=(emscripten chromium)
    # A node installed otherwise (with its own npm) is used as it is.
    command -v node >/dev/null 2>&1 || packages+=(nodejs)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-dev)
packages+=(strace)  # the fault-injection tests of SAVE (tests/e2e/save_faults_test.sh)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}" >&2
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if $web; then
    lock=tests/web/package-lock.json
    installed=tests/web/node_modules/.package-lock.json
    if [ ! -f "$installed" ] || [ "$lock" -nt "$installed" ]; then
        echo "setup: installing the page tests' npm packages" >&2
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    fi
fi
