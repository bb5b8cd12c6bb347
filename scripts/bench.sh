#!/usr/bin/env bash
# Builds Release (benchmarks only, in build-bench) and runs kestra-bench,
# printing one table. Options go to Google Benchmark, e.g.
#   scripts/bench.sh --benchmark_filter=PageTurn
# KESTRA_JOBS sets the build parallelism; KESTRA_BENCH_BUILD the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build=${KESTRA_BENCH_BUILD:-$here/build-bench}
jobs=${KESTRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRA_BUILD_TESTS=OFF -DKESTRA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target kestra-bench >/dev/null
exec "$build/bench/kestra-bench" "$@"
