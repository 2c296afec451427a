#!/usr/bin/env bash
# The web page's tests: the model's and scene's GoogleTest suites as WebAssembly under node,
# then the page in Debian's headless chromium against the desktop programs.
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
TRIMBOL_SITE=$PWD/build-web/site TRIMBOL_TABLE=$table TRIMBOL_RENDER=$render TRIMBOL_DESIGN=$design \
  node --test tests/web/
