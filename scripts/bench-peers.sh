#!/usr/bin/env bash
# Renders the benchmarks' full chart (20 pages, every cell and line filled)
# with kestra-render and a 960-node graph of the same flow with Graphviz dot,
# both to PNG and to PDF, in one run on this machine, and prints the median
# wall time of each with the output sizes and the ratios.
#   scripts/bench-peers.sh [RUNS]        (default 15 runs of each)
# KESTRA_RENDER_BEFORE=PATH adds the rows of another kestra-render build (an
# older one, to compare with) run on the same chart in the same run.
# KESTRA_JOBS sets the build parallelism; KESTRA_BENCH_BUILD the build folder.
# Then the same-flow runs: the chart of 20 pages of chains (and of one page)
# against dot on the chart's own DOT export (kestra-render --format dot), as
# the median CPU time (user + sys) of the runs, PNG pinned to one core, and
# with valgrind installed the instruction counts (callgrind) of one run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
"$here/scripts/setup.sh" graphviz time
build=${KESTRA_BENCH_BUILD:-$here/build-bench}
jobs=${KESTRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRA_BUILD_TESTS=OFF -DKESTRA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target kestra-render kestra-write-full-chart >/dev/null
render=$(find "$build" -name kestra-render -type f -perm -u+x | head -n 1)
writer=$(find "$build" -name kestra-write-full-chart -type f -perm -u+x | head -n 1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$writer" FULL.KES

# The chart's flow as a graph: one node per cell with its three text lines,
# down each column, on to the next column and the next page.
{
  echo 'digraph chart {'
  echo '  node [shape=box fontname="Courier"];'
  for p in $(seq 1 20); do
    for c in 1 2 3 4; do
      for r in $(seq 1 12); do
        echo "  p${p}r${r}c${c} [label=\"PAGE TEXT FOR THE PRINT BENCH\\nPAGE TEXT FOR THE PRINT BENCH\\nPAGE TEXT FOR THE PRINT BENCH\"];"
      done
    done
  done
  prev=""
  for p in $(seq 1 20); do
    for c in 1 2 3 4; do
      for r in $(seq 1 12); do
        node="p${p}r${r}c${c}"
        [ -n "$prev" ] && echo "  $prev -> $node;"
        prev=$node
      done
    done
  done
  echo '}'
} >graph.dot

# Median wall time in ms of running the command RUNS times.
median_ms() {
  local times=() start end
  for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m/1000}'
}

bytes_of() { cat "$@" | wc -c; }

rm -f k*.png k.pdf d.png d.pdf
before=${KESTRA_RENDER_BEFORE:-}
if [ -n "$before" ]; then
  b_png=$(median_ms "$before" FULL.KES -o b.png)
  b_pdf=$(median_ms "$before" FULL.KES -o b.pdf)
  b_png_bytes=$(bytes_of b-*.png)
  b_pdf_bytes=$(bytes_of b.pdf)
fi
k_png=$(median_ms "$render" FULL.KES -o k.png)
d_png=$(median_ms dot -Tpng graph.dot -o d.png)
k_pdf=$(median_ms "$render" FULL.KES -o k.pdf)
d_pdf=$(median_ms dot -Tpdf graph.dot -o d.pdf)
k_png_bytes=$(bytes_of k-*.png)
d_png_bytes=$(bytes_of d.png)
k_pdf_bytes=$(bytes_of k.pdf)
d_pdf_bytes=$(bytes_of d.pdf)

echo "median of $runs runs; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(dot -V 2>&1)"
printf '| %-34s | %9s | %10s | %9s |\n' "run" "ms" "bytes" "ratio"
printf '|%s|%s|%s|%s|\n' "------------------------------------" "-----------" "------------" "-----------"
row() { printf '| %-34s | %9s | %10s | %9s |\n' "$1" "$2" "$3" "$4"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", a/b}'; }
row "kestra-render 20 pages -> PNG" "$k_png" "$k_png_bytes" "$(ratio "$k_png" "$d_png")"
[ -n "$before" ] && row "  (before) kestra-render -> PNG" "$b_png" "$b_png_bytes" "$(ratio "$b_png" "$d_png")"
row "dot -Tpng, 960 nodes" "$d_png" "$d_png_bytes" "1.00x"
row "kestra-render 20 pages -> PDF" "$k_pdf" "$k_pdf_bytes" "$(ratio "$k_pdf" "$d_pdf")"
[ -n "$before" ] && row "  (before) kestra-render -> PDF" "$b_pdf" "$b_pdf_bytes" "$(ratio "$b_pdf" "$d_pdf")"
row "dot -Tpdf, 960 nodes" "$d_pdf" "$d_pdf_bytes" "1.00x"
echo "PNG bytes: dot's $(ratio "$d_png_bytes" "$k_png_bytes") of kestra's"
[ -n "$before" ] && echo "PNG bytes: before $(ratio "$b_png_bytes" "$k_png_bytes") of now"

# Median CPU time in ms (user + sys) of running the command RUNS times.
median_cpu_ms() {
  local times=()
  for _ in $(seq 1 "$runs"); do
    times+=($(/usr/bin/time -f '%U %S' -o cpu.txt "$@" >/dev/null 2>&1; awk '{printf "%d", ($1 + $2) * 1000}' cpu.txt))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.0f", m}'
}
instructions() {
  command -v valgrind >/dev/null || { echo "-"; return; }
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ {print $4}'
}
"$writer" --chained CHAINS.KES
"$writer" --chained-pages 1 CHAIN1.KES
echo
echo "same flow: kestra-render on the chart of chains, dot on its DOT export; CPU ms (user+sys), median of $runs"
printf '| %-46s | %8s | %14s | %9s | %9s |\n' "run" "CPU ms" "instructions" "CPU" "instr."
for chart in CHAINS CHAIN1; do
  "$render" $chart.KES --format dot -o $chart.dot 2>/dev/null
  d_cpu=$(median_cpu_ms dot -Tpdf $chart.dot -o d.pdf)
  d_ins=$(instructions dot -Tpdf $chart.dot -o d.pdf)
  k_cpu=$(median_cpu_ms "$render" $chart.KES --vector -o k.pdf)
  k_ins=$(instructions "$render" $chart.KES --vector -o k.pdf)
  ins_ratio() { [ "$2" = - ] && echo - || awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3fx", a/b}'; }
  printf '| %-46s | %8s | %14s | %9s | %9s |\n' "kestra-render $chart.KES --vector -> PDF" "$k_cpu" "$k_ins" \
    "$(awk -v a="$k_cpu" -v b="$d_cpu" 'BEGIN {printf "%.3fx", a/b}')" "$(ins_ratio "$k_ins" "$d_ins")"
  printf '| %-46s | %8s | %14s | %9s | %9s |\n' "dot -Tpdf $chart.dot" "$d_cpu" "$d_ins" "1.000x" "1.000x"
  d_cpu=$(median_cpu_ms taskset -c 0 dot -Tpng $chart.dot -o d.png)
  k_cpu=$(median_cpu_ms taskset -c 0 "$render" $chart.KES -o k.png)
  printf '| %-46s | %8s | %14s | %9s | %9s |\n' "taskset -c 0 kestra-render $chart.KES -> PNG" "$k_cpu" "-" \
    "$(awk -v a="$k_cpu" -v b="$d_cpu" 'BEGIN {printf "%.3fx", a/b}')" "-"
  printf '| %-46s | %8s | %14s | %9s | %9s |\n' "taskset -c 0 dot -Tpng $chart.dot" "$d_cpu" "-" "1.000x" "-"
done
exit 0
