#!/usr/bin/env bash
# The window under a real X server (Xvfb): `kestra CHART` opens at 1280 x 960
# on a 1920 x 1080 screen, names the chart in its title once the title screen
# has gone, and closes through WM_DELETE_WINDOW as a close button asks.
# Usage: real_window_test.sh KESTRA X11-CLOSE-WINDOW CHART
set -euo pipefail
kestra=$(realpath "$1") close=$(realpath "$2") chart=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/xvfb_window.sh"
needs_tools Xvfb xprop xwininfo xdotool

start_xvfb

cp "$chart" "$work/"
name=$(basename "$chart")
(cd "$work" && exec env -u SDL_VIDEODRIVER "$kestra" "$name" >"$work/out" 2>"$work/err") &
app=$!

# waits until $1 succeeds, up to 10 s
until_true() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done; return 1; }
class=$(basename "$kestra")
window() { xwininfo -root -tree | awk -v c="(\"$class\" \"$class\")" 'index($0, c) { print $1; exit }'; }
title() { xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

until_true '[ -n "$(window)" ]' || fail "no window appeared"
win=$(window)
geometry=$(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$geometry" = 1280x960 ] || fail "the window opened at $geometry"
until_true '[ "$(title)" = KESTRA ]' || fail "title screen's title is '$(title)'"

xdotool key --window "$win" Return
want="$name – KESTRA"
until_true '[ "$(title)" = "$want" ]' || fail "after the title screen the title is '$(title)', not '$want'"

# The opened chart counts as saved until a change; the change marks it.
xdotool key --window "$win" F1
want="* $name – KESTRA"
until_true '[ "$(title)" = "$want" ]' || fail "after a change the title is '$(title)', not '$want'"

# The changed chart is unsaved, so closing asks first; y answers.
"$close" "$win" || fail "could not send WM_DELETE_WINDOW"
sleep 0.3
kill -0 "$app" 2>/dev/null || fail "the window closed without asking about the unsaved chart"
# The window may be gone before xdotool has sent the key's release.
xdotool key --window "$win" y 2>/dev/null || true
until_true '! kill -0 "$app" 2>/dev/null' || fail "the program did not end after y"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "kestra ended with status $status"
[ ! -s "$work/err" ] || fail "kestra wrote to standard error"
echo "real window ok"
