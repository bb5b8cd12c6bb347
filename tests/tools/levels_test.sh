#!/usr/bin/env bash
# scripts/levels.sh on the sources as they are, and on copies with one fault
# planted each: every fault is refused, and named.
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/scripts/levels.sh" --includes-only >/dev/null

# name | file | line put at its top | words the refusal says
faults=(
  "relative include|src/ui/prompts.cpp|#include \"../app/menu.h\"|include a header by its path"
  "project header in angle brackets|src/edit/erase.cpp|#include <ui/workspace.h>|goes in quotes"
  "header of a level not linked|src/printer/file_printer.cpp|#include \"symbols/catalogue.h\"|does not link symbols"
  "header of a level above|src/model/model.cpp|#include \"ui/workspace.h\"|a level above"
  "headers in a ring|src/ui/workspace.cpp|#include \"ui/cursor.h\"|in a ring"
)
for fault in "${faults[@]}"; do
  IFS='|' read -r name file line said <<<"$fault"
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/scripts"
  cp -r "$source/src" "$tree/src"
  cp "$source/scripts/levels.sh" "$tree/scripts/"
  { echo "$line"; cat "$source/$file"; } >"$tree/$file"
  status=0
  "$tree/scripts/levels.sh" --includes-only >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || { echo "$name: not refused"; exit 1; }
  grep -qF "$said" "$work/err" || { echo "$name: refused without saying '$said':"; cat "$work/err"; exit 1; }
done
echo "levels ok"
