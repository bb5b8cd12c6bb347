#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# KESTRA_JOBS sets the build and test parallelism (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=${KESTRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
