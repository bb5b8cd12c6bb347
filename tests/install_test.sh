#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kestra bin/kestra-replay bin/kestra-render \
         share/applications/kestra.desktop \
         share/icons/hicolor/128x128/apps/kestra.png \
         share/man/man1/kestra.1 share/man/man1/kestra-render.1 share/man/man1/kestra-replay.1; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
"$prefix/bin/kestra-render" --help | grep -q "kestra-render" || { echo "kestra-render --help printed no synopsis"; exit 1; }
"$prefix/bin/kestra" --help | grep -q "Usage: kestra" || { echo "kestra --help printed no synopsis"; exit 1; }
# Each program and its manual page name the same version.
for m in kestra kestra-render kestra-replay; do
  shown=$("$prefix/bin/$m" --version)
  page=$(sed -n '1s/^\.TH .* "kestra \([^"]*\)".*/\1/p' "$prefix/share/man/man1/$m.1")
  [ -n "$page" ] && [ "$shown" = "$m $page" ] || { echo "$m --version says '$shown', its manual page '$page'"; exit 1; }
done
grep -q '^Categories=Graphics;' "$prefix/share/applications/kestra.desktop"
head -c 8 "$prefix/share/icons/hicolor/128x128/apps/kestra.png" | od -An -c | grep -q 'P   N   G'
echo "install ok"
