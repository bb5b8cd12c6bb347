#!/usr/bin/env bash
# Measures the browser page in headless chromium (bench/web/page_bench.mjs):
# sizes, first frame, key to frame; prints the table kept in docs/web.md.
# KESTRA_BENCH_RUNS sets the number of page loads (default 10).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" emscripten python3 chromium npm
"$here/scripts/web.sh" --build-only >/dev/null
"$here/tests/web/node-modules.sh"
node_dir=$here/build-web/node
KESTRA_SITE=$here/build-web/site KESTRA_NODE_MODULES=$node_dir/node_modules \
  exec node "$here/bench/web/page_bench.mjs"
