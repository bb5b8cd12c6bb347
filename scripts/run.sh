#!/usr/bin/env bash
# Installs what is missing, builds the programs (kestra, kestra-replay,
# kestra-render) into build/src, and starts the editor in the current folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$jobs" --target kestra kestra-replay kestra-render
exec "$here/build/src/kestra" "$@"
