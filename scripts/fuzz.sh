#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers on) and runs them.
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#   TARGET: chart_file, load_command, render_chart, printer_stream,
#   printer_stream_file, file_names, files_listing, script, flow_graph, mermaid; "all" runs them
#   side by side; "build" only builds. SECONDS defaults to 60.
# New inputs go to BUILD/corpus/TARGET (the seeds in fuzz/corpus/TARGET are
# only read), crashes to BUILD/artifacts/TARGET/. BUILD is build-fuzz unless
# KESTRA_FUZZ_BUILD says otherwise. Re-run a crash: BUILD/fuzz/fuzz_TARGET FILE
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET|all|build [SECONDS] [options]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
build=${KESTRA_FUZZ_BUILD:-$here/build-fuzz}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac
jobs=${KESTRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
targets=(chart_file load_command render_chart printer_stream printer_stream_file file_names files_listing script flow_graph journal mermaid)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRA_BUILD_FUZZ=ON -DKESTRA_BUILD_TESTS=OFF \
  -DKESTRA_BUILD_BENCH=OFF -DKESTRA_SANITIZE=address,undefined >/dev/null
if ! cmake --build "$build" -j"$jobs" --target fuzz_all >"$build/fuzz-build.log" 2>&1; then
  tail -n 60 "$build/fuzz-build.log" >&2
  echo "fuzz: the build failed (whole log: $build/fuzz-build.log)" >&2
  exit 1
fi
[ "$target" = build ] && exit 0

# One target for SECONDS; its output goes to BUILD/fuzz-TARGET.log.
fuzz_one() {
  local t=$1
  shift
  local work=$build/corpus/$t artifacts=$build/artifacts/$t
  local dict=()
  mkdir -p "$work" "$artifacts"
  # Targets that read the same format share its dictionary.
  local words=$t
  case $t in load_command | render_chart) words=chart_file ;; esac
  [ -f "$here/fuzz/$words.dict" ] && dict=(-dict="$here/fuzz/$words.dict")
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dict[@]}" "$@" "$work" "$here/fuzz/corpus/$t" \
    >"$build/fuzz-$t.log" 2>&1
}

report() {
  local t=$1 status=$2
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ${seconds}s, $runs runs, no finding"
  else
    echo "fuzz $t: FAILED (status $status) - see $build/fuzz-$t.log and $build/artifacts/$t/" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$build/fuzz-$t.log" | head -5 >&2 || true
  fi
}

if [ "$target" = all ]; then
  pids=()
  for t in "${targets[@]}"; do
    fuzz_one "$t" "$@" &
    pids+=($!)
  done
  failed=0
  for i in "${!targets[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${targets[$i]}" "$status"
    [ "$status" -eq 0 ] || failed=1
  done
  exit $failed
fi

case " ${targets[*]} " in
  *" $target "*) ;;
  *) echo "fuzz: unknown target $target" >&2; exit 2 ;;
esac
status=0
fuzz_one "$target" "$@" || status=$?
report "$target" "$status"
exit $status
