#!/usr/bin/env bash
# The web page's tests: the model's and scene's GoogleTest suites as WebAssembly under node,
# then the page in Debian's chromium, firefox-esr and WebKit against the desktop programs.
# The page is built into WEB_BUILD; scripts/setup.sh web installs what all this needs.
#   web_test.sh TRIMBOL_TABLE TRIMBOL_RENDER TRIMBOL_DESIGN WEB_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 4 ] || { echo "usage: web_test.sh TRIMBOL_TABLE TRIMBOL_RENDER TRIMBOL_DESIGN WEB_BUILD" >&2; exit 2; }
table=$(realpath "$1")
render=$(realpath "$2")
design=$(realpath "$3")
web=$4
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=MinSizeRel -DTRIMBOL_BUILD_TESTS=ON >/dev/null
cmake --build "$web" -j"${JOBS:-$(nproc)}" --target trimbol_web trimbol_wasm_model_tests >/dev/null
# node 20's own fetch breaks emscripten's loader under node.
node --no-experimental-fetch "$web/tests/wasm/trimbol_wasm_model_tests.js" --gtest_brief=1
export TRIMBOL_SITE=$(realpath "$web/site") TRIMBOL_TABLE=$table TRIMBOL_RENDER=$render \
  TRIMBOL_DESIGN=$design
node --test tests/web/page.test.mjs
# Firefox and WebKit draw WebGL only in a window: on a virtual display of their own, large
# enough for the widest page the tests open. WebKit under LANG=C.UTF-8 reports the language
# "C", which the page must survive.
LANG=C.UTF-8 xvfb-run -a -s "-noreset -screen 0 1600x1200x24" node --test tests/web/engines.test.mjs
# The position bar in all three engines (its own file, run as the engines' tests are).
LANG=C.UTF-8 xvfb-run -a -s "-noreset -screen 0 1600x1200x24" node --test tests/web/position_bar.test.mjs
