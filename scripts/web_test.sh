#!/usr/bin/env bash
# The web page's tests: the model's and scene's GoogleTest suites as WebAssembly under node,
# and the page in Debian's chromium, firefox-esr and WebKit against the desktop programs.
# The page is built into WEB_BUILD; scripts/setup.sh web installs what all this needs. Each
# part is a test of its own (build first); "all" runs every part to its end, whatever an
# earlier one gave, and names each part's result.
#   web_test.sh build|wasm|chromium|firefox|webkit|all TRIMBOL_TABLE TRIMBOL_RENDER TRIMBOL_DESIGN WEB_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: web_test.sh build|wasm|chromium|firefox|webkit|all TRIMBOL_TABLE TRIMBOL_RENDER TRIMBOL_DESIGN WEB_BUILD"
[ $# -eq 5 ] || { echo "$usage" >&2; exit 2; }
part=$1
table=$(realpath "$2")
render=$(realpath "$3")
design=$(realpath "$4")
web=$5
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

run_part() {
  case $1 in
    build)
      emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=MinSizeRel -DTRIMBOL_BUILD_TESTS=ON >/dev/null
      cmake --build "$web" -j"${JOBS:-$(nproc)}" --target trimbol_web trimbol_wasm_model_tests >/dev/null
      ;;
    # node 20's own fetch breaks emscripten's loader under node.
    wasm) node --no-experimental-fetch "$web/tests/wasm/trimbol_wasm_model_tests.js" --gtest_brief=1 ;;
    chromium | firefox | webkit)
      # The page's weights are the emscripten's that made it: the README gives each release's.
      TRIMBOL_EMSCRIPTEN=$(emcc --version | head -n 1 | grep -o '[0-9]\+\.[0-9]\+\.[0-9]\+' | head -n 1)
      export TRIMBOL_SITE TRIMBOL_TABLE=$table TRIMBOL_RENDER=$render TRIMBOL_DESIGN=$design \
        TRIMBOL_EMSCRIPTEN
      TRIMBOL_SITE=$(realpath "$web/site")
      # The position bar in each engine: its own file, run as that engine's tests are.
      if [ "$1" = chromium ]; then
        node --test tests/web/page.test.mjs tests/web/updates.test.mjs
        TRIMBOL_ENGINES=chromium node --test tests/web/position_bar.test.mjs
      else
        # Firefox and WebKit draw WebGL only in a window: on a virtual display of their own,
        # large enough for the widest page the tests open. WebKit under LANG=C.UTF-8 reports
        # the language "C", which the page must survive.
        LANG=C.UTF-8 TRIMBOL_ENGINES=$1 xvfb-run -a -s "-noreset -screen 0 1600x1200x24" \
          node --test tests/web/engines.test.mjs tests/web/position_bar.test.mjs
      fi
      ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
}

if [ "$part" != all ]; then
  run_part "$part"
  exit
fi
run_part build
results=() failed=0
for each in wasm chromium firefox webkit; do
  if (run_part "$each"); then results+=("$each passed"); else results+=("$each FAILED") failed=1; fi
done
echo "web_test: $(IFS=,; echo "${results[*]}" | sed 's/,/, /g')"
exit $failed
