#!/usr/bin/env bash
# Runs the page's tests: the site of build-web/site in Debian's chromium,
# headless, beside the native build/vorlix (both built by scripts/test).
set -euo pipefail
cd "$(dirname "$0")"
exec node --test --test-concurrency=1 ./*_test.mjs
