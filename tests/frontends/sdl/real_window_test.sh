#!/usr/bin/env bash
# The window under a real X server (Xvfb): `kestra CHART` opens at 1280 x 960
# on a 1920 x 1080 screen, names the chart in its title once the title screen
# has gone, and closes through WM_DELETE_WINDOW as a close button asks.
# Usage: real_window_test.sh KESTRA X11-CLOSE-WINDOW CHART
set -euo pipefail
kestra=$(realpath "$1") close=$(realpath "$2") chart=$(realpath "$3")
for tool in Xvfb xprop xwininfo xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done

# In a sanitizer build, SDL's D-Bus connection is not ours to free.
export LSAN_OPTIONS="${LSAN_OPTIONS:-}${LSAN_OPTIONS:+:}suppressions=$(dirname "$(realpath "$0")")/lsan_sdl.supp:print_suppressions=0"

work=$(mktemp -d)
xvfb= app=
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/err" ] && sed 's/^/kestra: /' "$work/err"
  [ -s "$work/xvfb.log" ] && tail -n 20 "$work/xvfb.log" | sed 's/^/Xvfb: /'
  exit 1
}

# A free display: Xvfb names the one it took. Without -noreset the server
# resets each time its last client leaves (every xwininfo below), and a
# window opening during a reset finds no display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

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
