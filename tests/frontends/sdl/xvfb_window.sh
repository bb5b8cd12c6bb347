# The set-up the window tests share, sourced after `set -euo pipefail`:
#   needs_tools TOOL...  skips the test (status 77) when one is missing;
#   $work                a fresh folder, removed at the end;
#   $app, $service       processes of the test's, killed at the end when set;
#   fail MESSAGE         says why, with what kestra (and fail_more, when the
#                        test defines it) and Xvfb said, and ends the test;
#   start_xvfb           a free display of 1920 x 1080 in DISPLAY.
needs_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
  done
}

# In a sanitizer build, SDL's D-Bus connection is not ours to free.
export LSAN_OPTIONS="${LSAN_OPTIONS:-}${LSAN_OPTIONS:+:}suppressions=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/lsan_sdl.supp:print_suppressions=0"

work=$(mktemp -d)
xvfb= app= service=
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  [ -n "$service" ] && kill "$service" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/err" ] && sed 's/^/kestra: /' "$work/err"
  declare -F fail_more >/dev/null && fail_more
  [ -s "$work/xvfb.log" ] && tail -n 20 "$work/xvfb.log" | sed 's/^/Xvfb: /'
  exit 1
}

# A free display: Xvfb names the one it took. Without -noreset the server
# resets each time its last client leaves (every xwininfo of a test), and a
# window opening during a reset finds no display.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
}
