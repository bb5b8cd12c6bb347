#!/usr/bin/env bash
# Regenerates the fuzz seed corpora in fuzz/corpus/ with the program itself:
# charts written by SAVE and printer streams written by PRINT, both through
# kestra-replay, plus a few hand-made printer streams and the replay scripts
# used for all this.
#   scripts/make_corpus.sh [BUILD_DIR]     (default: build; kestra-replay is built if missing)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac
if [ ! -x "$build/src/kestra-replay" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"${KESTRA_JOBS:-4}" --target kestra-replay
fi
replay=$build/src/kestra-replay
corpus=$here/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus"/{chart_file,load_command,render_chart,printer_stream,printer_stream_file,script}

# Runs a replay script (given on stdin) in a fresh folder; prints the folder.
run() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir"
  cat >"$dir/script.txt"
  (cd "$dir" && "$replay" script.txt >/dev/null)
  cp "$dir/script.txt" "$corpus/script/$name.txt"
  echo "$dir"
}

# A LOAD seed: byte 0 picks the page count (1..20), byte 1 the current page,
# then the chart file.
seed() {
  local out=$1 pages=$2 current=$3 file=$4
  { printf "\\$(printf %03o $((pages - 1)))\\$(printf %03o $((current - 1)))"; cat "$file"; } >"$out"
}
# A chart as it is, for the readers that take the file alone.
chart() {
  cp "$2" "$corpus/chart_file/$1.kes"
  cp "$2" "$corpus/render_chart/$1.kes"
}

d=$(run empty <<'EOF'
Enter Alt+s Enter "EMPTY.KES" Enter
EOF
)
seed "$corpus/load_command/empty-1of1" 1 1 "$d/EMPTY.KES"
seed "$corpus/load_command/empty-7of9" 9 7 "$d/EMPTY.KES"
chart empty "$d/EMPTY.KES"

d=$(run three_pages <<'EOF'
# Three pages of symbols with texts, saved, then all printed.
Enter
F1 "START HERE" Enter "second line" Shift+Down F4 "DECIDE" Shift+Down Shift+F6 Shift+Down Ctrl+F1 "THE END"
Shift+Right Alt+F7 "READ CARD" Enter "AND MORE TEXT THAT IS LONG ENOUGH TO WRAP" Shift+Down Alt+F10 "REPORT"
Alt+a Enter F2 "PAGE TWO" Shift+End Alt+F3 "X" Alt+a Enter Ctrl+F8 "NOTE: annotation" Shift+Up Ctrl+F9 "free text"
Shift+Left Alt+F5 "YES?" Enter "maybe" Enter "no" Enter "a" Enter "b" Enter "c"
Alt+s Enter "THREE.KES" Enter
Alt+p Enter "1" Enter "3" Enter
EOF
)
seed "$corpus/load_command/three-1of1" 1 1 "$d/THREE.KES"
seed "$corpus/load_command/three-2of3" 3 2 "$d/THREE.KES"
seed "$corpus/load_command/three-19of20" 20 19 "$d/THREE.KES"
chart three "$d/THREE.KES"
cp "$d/LPT1.PRN" "$corpus/printer_stream/three-pages.prn"

# Every cell of a page holds the free-text symbol with all six lines typed.
{
  echo "Enter"
  for col in 1 2 3 4; do
    for row in $(seq 1 12); do
      printf 'Ctrl+F9 "R%dC%d LINE ONE" Enter "LINE TWO %d" Enter "3" Enter "FOUR" Enter "five five" Enter "SIX%d" Shift+Down\n' \
        "$row" "$col" "$row" "$col"
    done
    echo "Shift+Right"
  done
  echo 'Alt+s Enter "FULL.KES" Enter Alt+p Enter'
} | run full_page >"$work/full_dir"
d=$(cat "$work/full_dir")
seed "$corpus/load_command/full-1of1" 1 1 "$d/FULL.KES"
seed "$corpus/load_command/full-4of5" 5 4 "$d/FULL.KES"
chart full "$d/FULL.KES"
cp "$d/LPT1.PRN" "$corpus/printer_stream/full-page.prn"

# Hand-made streams: the commands the printer knows, some it skips, cut-offs.
printf '\033@\033A\010\033L\003\000\377\201\377\r\n\r\n\r\n\033@' >"$corpus/printer_stream/tiny.prn"
printf '\033@\033A\030text is not printed\r\n\014\033L\010\000\001\002\004\010\020\040\100\200\r\n\033@' \
  >"$corpus/printer_stream/formfeed.prn"
printf '\033@\033K\002\000\377\377\033*\001\002\000\252\125\033x\001\033C\000\013\033L\377' \
  >"$corpus/printer_stream/skipped-and-truncated.prn"

cp "$corpus"/printer_stream/* "$corpus/printer_stream_file/"

echo "corpus written to $corpus"
