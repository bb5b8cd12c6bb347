#!/usr/bin/env bash
# Installs the browser tests' npm packages (tests/web/package-lock.json)
# into build-web/node/node_modules, unless that lock is installed already.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
node_dir=$here/build-web/node
mkdir -p "$node_dir"
if ! cmp -s "$here/tests/web/package-lock.json" "$node_dir/package-lock.json" ||
   [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
