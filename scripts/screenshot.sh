#!/usr/bin/env bash
# Makes the README's picture: the window after 100 ticks, under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
out=${1:-docs/window.png}
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" build-test/tests/ui/trimbol_screenshot "$out" 100
echo "wrote $out"
