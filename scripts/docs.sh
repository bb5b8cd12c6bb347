#!/usr/bin/env bash
# Rebuilds every example chart and every picture of the documentation from
# the kestra-replay scripts in the repository, so that none goes stale:
#
#   examples/scripts/NAME.txt  runs in an empty folder and SAVEs NAME.kes;
#                              it is copied to examples/NAME.kes, and
#                              kestra-render prints it to examples/NAME.pdf.
#   docs/scripts/NAME.txt      runs in a folder holding the example charts;
#                              each `shot SHOT` becomes docs/SHOT.png, and a
#                              PRINT it makes (LPT1.PRN) becomes
#                              docs/NAME-paper.png (NAME-paper-1.png, ... for
#                              several pages).
#   docs/symbols.png           the contact sheet of all 30 symbols.
#   examples/NAME.mmd          the flow graph of each example (Mermaid);
#                              docs/export/NAME-graph.svg its DOT drawn by
#                              Graphviz, docs/export/NAME-mermaid.png its
#                              Mermaid drawn by mermaid-cli (npm, into
#                              BUILD/mermaid-cli, with Debian's chromium),
#                              docs/export/NAME-vector.svg its first page as
#                              a vector page.
#   docs/flow-graph/rule-N.svg the top left of page N of
#                              docs/flow-graph/rules.kes, one per rule.
#   docs/import/rule-N.svg     page 1 of docs/import/rule-N.mmd laid out.
#
# Pictures are shown with the pixel shape a person sees (kestra-docs-picture).
# Usage: scripts/docs.sh   (from anywhere; builds into build/ like run.sh,
# or into BUILD_DIR when that is set, with JOBS parallel jobs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" chromium npm
build=${BUILD_DIR:-$here/build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" \
  --target kestra-replay kestra-render kestra-docs-picture kestra-contact-sheet
bin="$build/src"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestra-docs-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs one script in a fresh folder; fails loudly when the script does.
replay() {  # script folder-to-run-in shots-folder
  mkdir -p "$2" "$3"
  if ! "$bin/kestra-replay" --dir "$2" --out "$3" "$1"; then
    echo "docs: $1 failed" >&2
    exit 1
  fi
}

picture() {  # raw.png docs-picture.png
  "$bin/kestra-docs-picture" "$1" "$2"
  echo "  $(realpath --relative-to="$here" "$2")"
}

echo "docs: example charts"
for script in "$here"/examples/scripts/*.txt; do
  name=$(basename "$script" .txt)
  replay "$script" "$work/ex-$name" "$work/ex-$name/out"
  if [ ! -f "$work/ex-$name/$name.kes" ]; then
    echo "docs: $script saved no $name.kes" >&2
    exit 1
  fi
  cp "$work/ex-$name/$name.kes" "$here/examples/$name.kes"
  "$bin/kestra-render" "$here/examples/$name.kes" -o "$work/$name.pdf"
  # A PDF carries the time it was made: keep the old file when only that differs.
  if ! cmp -s <(grep -av CreationDate "$work/$name.pdf") \
              <(grep -av CreationDate "$here/examples/$name.pdf" 2>/dev/null); then
    cp "$work/$name.pdf" "$here/examples/$name.pdf"
  fi
  echo "  examples/$name.kes, examples/$name.pdf"
done

echo "docs: pictures"
for script in "$here"/docs/scripts/*.txt; do
  name=$(basename "$script" .txt)
  dir="$work/doc-$name"
  mkdir -p "$dir"
  cp "$here"/examples/*.kes "$dir/"
  replay "$script" "$dir" "$work/shots-$name"
  for shot in "$work/shots-$name"/*.png; do
    [ -e "$shot" ] || continue
    picture "$shot" "$here/docs/$(basename "$shot")"
  done
  if [ -s "$dir/LPT1.PRN" ]; then
    "$bin/kestra-render" --printer-stream "$dir/LPT1.PRN" -o "$work/paper-$name.png"
    for page in "$work"/paper-"$name"*.png; do
      picture "$page" "$here/docs/$name-paper${page#"$work/paper-$name"}"
    done
  fi
done

"$bin/kestra-contact-sheet" "$here/docs/symbols.png"
echo "  docs/symbols.png"

echo "docs: flow graphs and vector pages"
for chart in "$here"/examples/*.kes; do
  name=$(basename "$chart" .kes)
  "$bin/kestra-render" "$chart" -o "$here/examples/$name.mmd"
  "$bin/kestra-render" "$chart" -o "$work/$name.dot"
  dot -Tsvg "$work/$name.dot" -o "$here/docs/export/$name-graph.svg"
  "$bin/kestra-render" "$chart" --pages 1 -o "$here/docs/export/$name-vector.svg"
  echo "  examples/$name.mmd, docs/export/$name-graph.svg, docs/export/$name-vector.svg"
done
# A rule's picture is the top left of its page: 3 cells across, 4 down.
rules=$here/docs/flow-graph/rules.kes
pages=$(head -n 1 "$rules" | tr -dc 0-9)
for ((p = 1; p <= pages; p++)); do
  "$bin/kestra-render" "$rules" --pages "$p" -o - --format svg 2>/dev/null |
    sed 's|width="576pt" height="768pt" viewBox="0 0 576 768"|width="432pt" height="256pt" viewBox="0 0 432 256"|' \
      >"$here/docs/flow-graph/rule-$p.svg"
  echo "  docs/flow-graph/rule-$p.svg"
done

# An import rule's picture is page 1 of what its input is laid out as.
for graph in "$here"/docs/import/rule-*.mmd; do
  name=$(basename "$graph" .mmd)
  "$bin/kestra-render" "$graph" --pages 1 -o - --format svg 2>/dev/null >"$here/docs/import/$name.svg"
  echo "  docs/import/$name.svg"
done

# Mermaid pictures through mermaid-cli, with Debian's chromium instead of
# the browser puppeteer would download.
mmdc=$build/mermaid-cli/node_modules/.bin/mmdc
if [ ! -x "$mmdc" ]; then
  mkdir -p "$build/mermaid-cli"
  (cd "$build/mermaid-cli" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent \
    @mermaid-js/mermaid-cli@11 >/dev/null)
fi
printf '{"executablePath": "%s", "args": ["--no-sandbox"]}\n' "$(command -v chromium)" >"$work/puppeteer.json"
for graph in "$here"/examples/*.mmd; do
  name=$(basename "$graph" .mmd)
  "$mmdc" -q -p "$work/puppeteer.json" -b white -i "$graph" -o "$here/docs/export/$name-mermaid.png"
  echo "  docs/export/$name-mermaid.png"
done
