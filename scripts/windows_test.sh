#!/usr/bin/env bash
# Builds the Windows programs and packages (scripts/windows.sh) and tests them under wine on
# a virtual display against the native build's programs (tests/win32/wine_test.sh):
#   windows_test.sh [NATIVE]     (NATIVE: a native build with its tests, default build-test/)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-test}
bash scripts/setup.sh
bash scripts/build.sh "$native" -DTRIMBOL_BUILD_TESTS=ON -- trimbol-table trimbol-plot trimbol-render trimbol-same-pictures >/dev/null
bash scripts/windows.sh
exec xvfb-run -a -s "-noreset -screen 0 2560x1600x24" bash tests/win32/wine_test.sh build-windows "$native"
