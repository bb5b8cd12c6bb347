#!/usr/bin/env bash
# Clicks and the wheel in the window under a real X server (Xvfb), through
# xdotool: a chart made with clicks on cells and on a text field, and a
# wheel turn over the grid, is saved byte for byte as kestra-replay saves
# the chart the same moves make with keys.
# Usage: window_pointer_test.sh KESTRA KESTRA-REPLAY
set -euo pipefail
kestra=$(realpath "$1") replay=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/xvfb_window.sh"
needs_tools Xvfb xwininfo xdotool
mkdir "$work/window" "$work/keys"

start_xvfb

(cd "$work/window" && exec env -u SDL_VIDEODRIVER "$kestra" >"$work/out" 2>"$work/err") &
app=$!
until_true() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done; return 1; }
class=$(basename "$kestra")
window() { xwininfo -root -tree | awk -v c="(\"$class\" \"$class\")" 'index($0, c) { print $1; exit }'; }
until_true '[ -n "$(window)" ]' || fail "no window appeared"
win=$(window)
geometry=$(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$geometry" = 1280x960 ] || fail "the window opened at $geometry"
xdotool windowfocus --sync "$win" 2>/dev/null || true

# The window is 1280 x 960: a screen pixel (x, y) is at (2x, 4.8y).
key() { xdotool key --window "$win" "$@"; sleep 0.3; }
press() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
wheel_up() { xdotool mousemove --window "$win" "$1" "$2" click 4; sleep 0.5; }

key Return                  # the title screen
key F1                      # a process at row 1, column 1
press 812 212               # the cell at row 3, column 2 (pixel 406, 44)
key F3                      # a decision there
press 152 211               # its field 2 (text row 6) at column 10 (pixel 76, 43)
xdotool type --window "$win" --delay 60 "hi"; sleep 0.3
key alt+a Return            # APPEND PAGE: page 2
key F2
wheel_up 900 600            # over the grid: back to page 1
press 632 365               # the cell at row 5, column 1 (pixel 316, 76)
key F5
press 1000 700              # the palette: nothing
key alt+s Return
xdotool type --window "$win" --delay 60 "PTR"; sleep 0.2
key Return
until_true '[ -s "$work/window/PTR" ]' || fail "the window saved no chart"
sleep 0.5

cat >"$work/keys.txt" <<'KEYS'
Enter F1 Shift+Down Shift+Down Shift+Right F3 Down Right Right Right Right "hi"
Alt+a Enter F2 PgUp Shift+Home Shift+Down Shift+Down Shift+Down Shift+Down F5
Alt+s Enter "PTR" Enter
KEYS
"$replay" --dir "$work/keys" "$work/keys.txt" || fail "kestra-replay failed"
cmp "$work/window/PTR" "$work/keys/PTR" || fail "the chart made with clicks and the wheel differs from the one made with keys"
echo "window pointer ok"
