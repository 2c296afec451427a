#!/usr/bin/env bash
# Makes the README's chart: Psi, Ksi, Tetta and Lt over a revolution with the start values.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build >/dev/null
mkdir -p docs
build/cli/trimbol-plot --output docs/chart.svg
build/cli/trimbol-plot --L1 3 --a1=-2 --output docs/chart-gaps.png
ls -l docs/chart.svg docs/chart-gaps.png
