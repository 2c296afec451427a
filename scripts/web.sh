#!/usr/bin/env bash
# Builds the web page with Debian's emscripten into build-web/site/ and serves it on
# 127.0.0.1: web.sh [--build-only] [port]
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [ "${1:-}" = --build-only ]; then build_only=true; shift; fi
port=${1:-8737}
bash scripts/setup.sh web
# Debian's emscripten finds its JavaScript modules through Debian's node path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Built for size: the page is sent, and its work per tick is small either way.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build-web -j"${JOBS:-$(nproc)}" --target trimbol_web >/dev/null
echo "web: the page is in build-web/site/"
$build_only && exit 0
echo "web: serving http://127.0.0.1:$port/ (Ctrl+C ends)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site "$port"
