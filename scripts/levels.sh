#!/usr/bin/env bash
# Checks that every level uses only the levels below it:
#   1. no source includes a header of a level above its own;
#   2. each level built as a shared object linked with --no-undefined (in
#      build-levels), so a call into a level above fails to link.
# KESTRA_JOBS sets the build parallelism (default: all cores);
# KESTRA_LEVELS_BUILD the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRA_LEVELS_BUILD:-$here/build-levels}
jobs=${KESTRA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Bottom up; a folder may include its own level and those before it.
# The front ends are side by side: none includes another.
levels=(platform symbols chart drawing model ui edit store print app printer export)
rank() {  # folder of a path below src/ -> its place in the order
  local top=${1%%/*} i
  for i in "${!levels[@]}"; do
    [ "${levels[$i]}" = "$top" ] && { echo "$i"; return; }
  done
  case $top in
    frontends) echo 100 ;;
    tools) echo 200 ;;
    *) echo -1 ;;
  esac
}
bad=0
cd "$here/src"
while IFS= read -r file; do
  own=$(rank "$file")
  while IFS= read -r header; do
    [ -f "$header" ] || continue
    used=$(rank "$header")
    if [ "$used" -gt "$own" ] ||
       { [ "$used" -eq 100 ] && [ "$own" -eq 100 ] &&
         [ "$(cut -d/ -f2 <<<"$header")" != "$(cut -d/ -f2 <<<"$file")" ]; }; then
      echo "levels: $file includes $header, a level above or beside it" >&2
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
[ "$bad" -eq 0 ] || exit 1
echo "levels: includes run downward only"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTRA_SHARED_LEVELS=ON \
  -DKESTRA_BUILD_TESTS=OFF -DKESTRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"
echo "levels: every level links on its own"
