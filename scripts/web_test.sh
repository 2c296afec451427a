#!/usr/bin/env bash
# The web page's tests: the model's and scene's GoogleTest suites as WebAssembly under node,
# then the page in Debian's chromium, firefox-esr and WebKit against the desktop programs.
#   web_test.sh TRIMBOL_TABLE TRIMBOL_RENDER TRIMBOL_DESIGN
set -euo pipefail
cd "$(dirname "$0")/.."
table=$(realpath "$1")
render=$(realpath "$2")
design=$(realpath "$3")
bash scripts/setup.sh web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DTRIMBOL_BUILD_TESTS=ON >/dev/null
cmake --build build-web -j"$(nproc)" --target trimbol_web trimbol_wasm_model_tests >/dev/null
# node 20's own fetch breaks emscripten's loader under node.
node --no-experimental-fetch build-web/tests/wasm/trimbol_wasm_model_tests.js --gtest_brief=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
export TRIMBOL_SITE=$PWD/build-web/site TRIMBOL_TABLE=$table TRIMBOL_RENDER=$render \
  TRIMBOL_DESIGN=$design
node --test tests/web/page.test.mjs
# Firefox and WebKit draw WebGL only in a window: on a virtual display of their own, large
# enough for the widest page the tests open. WebKit under LANG=C.UTF-8 reports the language
# "C", which the page must survive.
LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1600x1200x24" node --test tests/web/engines.test.mjs
