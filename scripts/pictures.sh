#!/usr/bin/env bash
# Makes the README's pictures of a revolution with the start values: the GIF and the traced
# frame as SVG, drawn by trimbol-render without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
mkdir -p docs
build-test/cli/trimbol-render --trace --output docs/revolution.gif
build-test/cli/trimbol-render --trace --output docs/revolution.svg
ls -l docs/revolution.gif docs/revolution.svg
