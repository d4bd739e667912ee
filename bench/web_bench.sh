#!/usr/bin/env bash
# web_bench.sh — the web page's figures, in headless chromium.
#
#   bash bench/web_bench.sh            # after scripts/web and a native build
#   RUNS=10 bash bench/web_bench.sh
#
# Measures, best (or median) of RUNS runs (default 5):
#  1. ready to type: from navigation (local server) until the first wait
#     for a key (target ≤ 1 s);
#  2. the site's size in bytes (target ≤ 1 MiB);
#  3. the Simpson integral of X*SIN(X)+1 over 0..10 with \i=30000 (30,001
#     evaluations of the function): from Enter until the result is shown,
#     beside the native build/vorlix doing the same (target ≤ 3×);
#  4. key to screen: for 200 keys typed into the line editor, the time from
#     the key event until the screen's text has changed (target ≤ 16 ms);
#  5. Ctrl-C during four nested integrals: the time until the program
#     waits for input again (target ≤ 0.1 s);
#  6. a paste of 10,000 lines (expressions and assignments) until every
#     key is taken, beside the native program typing the same keys in
#     prompt mode (target ≤ 3×), and the longest task of the page
#     meanwhile (target: none over 50 ms, the browser's long-task mark).
# A timing, never a test: it prints and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/site/index.html ] || { echo "no site: run bash scripts/web first" >&2; exit 1; }
[ -x build/vorlix ] || { echo "no native build/vorlix: build it first" >&2; exit 1; }
[ -d tests/web/node_modules/playwright-core ] || bash scripts/setup.sh web
exec node bench/web_bench.mjs
