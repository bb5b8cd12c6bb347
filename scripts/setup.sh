#!/usr/bin/env bash
# Installs the Debian packages that building and testing KESTRA need.
# Safe to run again: it only calls apt-get when something is missing.
# Extra package names given as arguments are installed too (scripts/web.sh
# asks for emscripten); npm is skipped when an npm command is there already.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libcairo2-dev libfontconfig-dev libpng-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  console-data fonts-dejavu-core
  xvfb xauth x11-utils xdotool
  clang libclang-rt-dev
  graphviz libgraphviz-dev libxml2-utils poppler-utils librsvg2-bin
  libspeechd-dev libharfbuzz-dev zlib1g-dev
  libcups2-dev cups-daemon cups-client cups-filters printer-driver-cups-pdf
  libnotify-dev dbus
)
for p in "$@"; do
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  packages+=("$p")
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
