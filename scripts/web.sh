#!/usr/bin/env bash
# Builds the browser page into build-web/site/ (static files only) and serves
# it on http://127.0.0.1:8080/.
#   scripts/web.sh [--port N] [--build-only]
# Installs what is missing first (scripts/setup.sh). JOBS sets the
# build's parallelism.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=8080
serve=1
while [ $# -gt 0 ]; do
  case $1 in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case $port in ''|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac

"$here/scripts/setup.sh" emscripten python3
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=$here/build-web
# em++ finds Debian's Node.js modules (acorn) only through NODE_PATH; new
# files must be readable (the tool chain starts with a umask of 0777).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
umask 022
emcmake cmake -S "$here" -B "$out/cmake" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$out/cmake" -j"$jobs" --target kestra-web
rm -rf "$out/site.new"
mkdir -p "$out/site.new"
cp "$here"/web/index.html "$here"/web/kestra.js "$here"/web/kestra.css "$here"/web/manifest.webmanifest "$out/site.new/"
cp -r "$here"/web/icons "$out/site.new/"
cp "$out/cmake/src/kestra-web.js" "$out/cmake/src/kestra-web.wasm" "$out/site.new/"
# The service worker keeps the files of this version; a new version (any
# file changed) replaces them on the next load.
version=$(cd "$out/site.new" && find . -type f | sort | xargs sha256sum | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" "$here"/web/sw.js >"$out/site.new/sw.js"
rm -rf "$out/site"
mv "$out/site.new" "$out/site"
echo "web.sh: the page is in $out/site"
[ "$serve" -eq 1 ] || exit 0
echo "web.sh: serving http://127.0.0.1:$port/ (Ctrl+C stops it)"
# Python's own file server, telling the browser to check for a newer build
# on every load (the program and its page script must match).
exec python3 - "$out/site" "$port" <<'PY'
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
handler = functools.partial(Handler, directory=sys.argv[1])
try:
    http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler).serve_forever()
except KeyboardInterrupt:
    pass
PY
