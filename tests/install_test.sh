#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets.
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kestra bin/kestra-replay bin/kestra-render \
         share/applications/kestra.desktop \
         share/icons/hicolor/128x128/apps/kestra.png \
         share/man/man1/kestra.1 share/man/man1/kestra-render.1 share/man/man1/kestra-replay.1; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
"$prefix/bin/kestra-render" --help | grep -q "kestra-render" || { echo "kestra-render --help printed no synopsis"; exit 1; }
"$prefix/bin/kestra" --help | grep -q "Usage: kestra" || { echo "kestra --help printed no synopsis"; exit 1; }
# --help names the manual and the installed guide, and the keys window managers take.
for f in share/doc/kestra/docs/guide.md share/doc/kestra/docs/workspace.png share/doc/kestra/docs/export/order-vector.svg \
         share/doc/kestra/examples/search.pdf; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
for words in "kestra(1)" "$prefix/share/doc/kestra/docs/guide.md." "Alt+F4" "PgUp, PgDn"; do
  "$prefix/bin/kestra" --help | grep -qF "$words" || { echo "kestra --help does not mention $words"; exit 1; }
done
# A command line it cannot read: status 2 and the synopsis on standard error.
for args in "--phosphor pink" "--phosphor" "--frobnicate" "one.kes two.kes"; do
  status=0
  # shellcheck disable=SC2086
  "$prefix/bin/kestra" $args >/dev/null 2>"$work/usage" || status=$?
  [ "$status" -eq 2 ] && grep -q "Usage: kestra" "$work/usage" || { echo "kestra $args: status $status"; cat "$work/usage"; exit 1; }
done
# Each program and its manual page name the same version.
for m in kestra kestra-render kestra-replay; do
  shown=$("$prefix/bin/$m" --version)
  page=$(sed -n '1s/^\.TH .* "kestra \([^"]*\)".*/\1/p' "$prefix/share/man/man1/$m.1")
  [ -n "$page" ] && [ "$shown" = "$m $page" ] || { echo "$m --version says '$shown', its manual page '$page'"; exit 1; }
done
grep -q '^Categories=Graphics;' "$prefix/share/applications/kestra.desktop"
head -c 8 "$prefix/share/icons/hicolor/128x128/apps/kestra.png" | od -An -c | grep -q 'P   N   G'

# A stripped program has neither a symbol table nor debugging sections.
stripped() { ! readelf -S "$1" | grep -qE '\.symtab|\.debug_info'; }
cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
for m in kestra kestra-replay kestra-render; do
  stripped "$work/stripped/bin/$m" || { echo "install --strip left $m unstripped"; exit 1; }
done

# The desktop entry starts the editor in ~/KESTRA, made when missing. Without
# a display it says why in one line of its own, then refuses on the terminal.
mkdir "$work/home"
exec_line=$(sed -n 's/^Exec=sh -c "\(.*\)"$/\1/p' "$prefix/share/applications/kestra.desktop")
[ -n "$exec_line" ] || { echo "the desktop entry's Exec line is not sh -c \"...\""; exit 1; }
case "$exec_line" in
  *"exec kestra --printer auto") ;;
  *) echo "the desktop entry does not print to the default printer: $exec_line"; exit 1 ;;
esac
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work/home" PATH="$prefix/bin:$PATH" \
  sh -c "$exec_line" </dev/null >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "without a display kestra ended with $status, not 1"; exit 1; }
[ -d "$work/home/KESTRA" ] || { echo "the desktop entry made no ~/KESTRA"; exit 1; }
[ "$(ls -A "$work/home")" = KESTRA ] || { echo "the home folder got: $(ls -A "$work/home")"; exit 1; }
[ "$(cat "$work/err")" = "kestra: cannot open a window: no display: neither DISPLAY nor WAYLAND_DISPLAY is set" ] ||
  { echo "standard error without a display:"; cat "$work/err"; exit 1; }
grep -q "THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER." "$work/out" ||
  { echo "no refusal on the terminal"; exit 1; }
# Displays that are named but do not answer: still one line, nothing from the
# display libraries.
mkdir "$work/unreachable"
status=0
(cd "$work/unreachable" && env -u SDL_VIDEODRIVER DISPLAY=:4242 WAYLAND_DISPLAY=kestra-none XDG_RUNTIME_DIR= \
  "$prefix/bin/kestra" </dev/null >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
  grep -q "^kestra: cannot open a window: no display answered at DISPLAY=:4242 or WAYLAND_DISPLAY=kestra-none" "$work/err" ||
  { echo "with displays that do not answer, status $status and:"; cat "$work/err"; exit 1; }

# The Debian package holds the same files, stripped.
if command -v dpkg-deb >/dev/null && [ -f "$build/CPackConfig.cmake" ]; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null)
  deb=$(ls "$work"/deb/*.deb)
  dpkg-deb -x "$deb" "$work/unpacked"
  for f in usr/bin/kestra usr/bin/kestra-replay usr/bin/kestra-render usr/share/applications/kestra.desktop \
           usr/share/man/man1/kestra.1 usr/share/icons/hicolor/128x128/apps/kestra.png; do
    [ -e "$work/unpacked/$f" ] || { echo "missing from the package: $f"; exit 1; }
  done
  for m in kestra kestra-replay kestra-render; do
    stripped "$work/unpacked/usr/bin/$m" || { echo "the package's $m is not stripped"; exit 1; }
  done
fi
echo "install ok"
