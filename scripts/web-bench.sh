#!/usr/bin/env bash
# Measures the browser page in headless chromium (bench/web/page_bench.mjs):
# sizes, first frame, key to frame; prints the table kept in docs/web.md.
# KESTRA_BENCH_RUNS sets the number of page loads (default 10).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
extra=(emscripten python3 chromium)
command -v npm >/dev/null || extra+=(npm)
"$here/scripts/setup.sh" "${extra[@]}"
"$here/scripts/web.sh" --build-only >/dev/null
node_dir=$here/build-web/node
mkdir -p "$node_dir"
if ! cmp -s "$here/tests/web/package-lock.json" "$node_dir/package-lock.json" ||
   [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
KESTRA_SITE=$here/build-web/site KESTRA_NODE_MODULES=$node_dir/node_modules \
  exec node "$here/bench/web/page_bench.mjs"
