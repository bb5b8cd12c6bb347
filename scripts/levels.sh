#!/usr/bin/env bash
# Checks that every level uses only the levels below it:
#   1. no source includes a header of a level above its own, nor of a level
#      its library does not link (its kestra_level line, and what those link);
#      every project header is included by its path below src/ in quotes
#      (no "../x.h", no <ui/x.h>), and no two files include each other's
#      headers in a ring (cursor.cpp -> workspace.h, workspace.cpp -> cursor.h);
#   2. each level built as a shared object linked with --no-undefined (in
#      build-levels), so a call into a level above fails to link.
# KESTRA_JOBS sets the build parallelism (default: all cores);
# KESTRA_LEVELS_BUILD the build folder. --includes-only makes only check 1.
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
# The folder of a path below src/: its top folder, or frontends/NAME.
folderOf() {
  case $1 in
    frontends/*) cut -d/ -f1-2 <<<"$1" ;;
    *) echo "${1%%/*}" ;;
  esac
}
# The folder of a library name.
libraryFolder() {
  case $1 in
    kestra_core) echo app ;;
    kestra_headless | kestra_sdl) echo "frontends/${1#kestra_}" ;;
    kestra_web*) echo frontends/web ;;
    kestra_*) echo "${1#kestra_}" ;;
  esac
}
cd "$here/src"
# What each folder's library links: the kestra_ names of its kestra_level line.
declare -A links
for cm in */CMakeLists.txt frontends/*/CMakeLists.txt; do
  folder=${cm%/CMakeLists.txt}
  line=$(sed -n 's/^kestra_level(\(.*\))$/\1/p' "$cm" | head -n 1)
  [ -n "$line" ] || continue
  below=
  read -r -a words <<<"$line"
  for lib in "${words[@]:1}"; do
    case $lib in kestra_*) below+=" $(libraryFolder "$lib")" ;; esac
  done
  links[$folder]=$below
done
# Every folder a folder's library reaches through what it links.
declare -A reach
reachOf() {
  local folder=$1 out="" next
  [ -n "${reach[$folder]+x}" ] && { echo "${reach[$folder]}"; return; }
  for next in ${links[$folder]:-}; do out+=" $next $(reachOf "$next")"; done
  echo "$out"
}
for folder in "${!links[@]}"; do reach[$folder]=$(reachOf "$folder"); done

bad=0
complain() { echo "levels: $1" >&2; bad=1; }
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  own=$(rank "$file")
  ownFolder=$(folderOf "$file")
  while IFS= read -r header; do
    case $header in
      ../* | */../* | ./*) complain "$file includes \"$header\": include a header by its path below src/" ; continue ;;
    esac
    if [ ! -f "$header" ]; then
      complain "$file includes \"$header\", which is no header below src/"
      continue
    fi
    used=$(rank "$header")
    usedFolder=$(folderOf "$header")
    if [ "$used" -gt "$own" ] ||
       { [ "$used" -eq 100 ] && [ "$own" -eq 100 ] && [ "$usedFolder" != "$ownFolder" ]; }; then
      complain "$file includes $header, a level above or beside it"
    elif [ "$usedFolder" != "$ownFolder" ] && [ -n "${links[$ownFolder]+x}" ] &&
         ! grep -qw -- "$usedFolder" <<<"${reach[$ownFolder]}"; then
      complain "$file includes $header, but its library does not link $usedFolder"
    fi
    [ "${file%.*}" != "${header%.*}" ] && echo "${file%.*} ${header%.*}" >>"$edges"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  while IFS= read -r header; do
    [ -f "$header" ] && complain "$file includes <$header>: a project header goes in quotes"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
# A file and a header of the same name are one unit: units must not include
# each other in a ring.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  complain "headers included in a ring: $(sed -n 's/^tsort: //p' "$edges.loop" | grep -v 'input contains a loop' | tr '\n' ' ')"
fi
rm -f "$edges.loop"
[ "$bad" -eq 0 ] || exit 1
echo "levels: includes run downward only"
[ "${1:-}" = --includes-only ] && exit 0

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTRA_SHARED_LEVELS=ON \
  -DKESTRA_BUILD_TESTS=OFF -DKESTRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"
echo "levels: every level links on its own"
