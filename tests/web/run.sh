#!/usr/bin/env bash
# The browser page's tests: builds the page (scripts/web.sh --build-only)
# unless KESTRA_SITE names one built already, installs playwright-core from
# npm into build-web/node, and runs tests/web/*.test.mjs in Debian's chromium
# against the native kestra-replay (KESTRA_REPLAY, default
# build/src/kestra-replay, built when missing).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
"$here/scripts/setup.sh" emscripten python3 chromium npm

replay=${KESTRA_REPLAY:-$here/build/src/kestra-replay}
if [ ! -x "$replay" ]; then
  cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$here/build" -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kestra-replay
fi
site=${KESTRA_SITE:-}
if [ -z "$site" ]; then
  "$here/scripts/web.sh" --build-only
  site=$here/build-web/site
fi

"$here/tests/web/node-modules.sh"
node_dir=$here/build-web/node

export KESTRA_SITE=$site KESTRA_REPLAY=$replay KESTRA_SOURCE_DIR=$here
export KESTRA_NODE_MODULES=$node_dir/node_modules
exec node --test "$here"/tests/web/*.test.mjs
