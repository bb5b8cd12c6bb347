#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer in build-sanitize and runs it; any report fails.
#   scripts/sanitize.sh [ctest options...]
# KESTRA_JOBS sets the build and test parallelism (default: all cores);
# KESTRA_SANITIZE_BUILD the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build=${KESTRA_SANITIZE_BUILD:-$here/build-sanitize}
jobs=${KESTRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRA_SANITIZE=address,undefined \
  -DKESTRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"
# Every finding ends the process that made it, so ctest sees it as a failure.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside system libraries (tests/lsan.supp) are theirs, not the program's.
export LSAN_OPTIONS=report_objects=1:print_suppressions=0:suppressions=$here/tests/lsan.supp
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
