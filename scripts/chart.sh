#!/usr/bin/env bash
# Makes the README's charts: Psi, Ksi, Tetta and Lt over a revolution with the start values,
# a linkage with gaps, and Psi and Lt with their derivatives.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
mkdir -p docs
build-test/cli/trimbol-plot --output docs/chart.svg
build-test/cli/trimbol-plot --L1 3 --a1=-2 --output docs/chart-gaps.png
build-test/cli/trimbol-plot --values Psi,dPsi,d2Psi,Lt,dLt,d2Lt --output docs/derivatives.png
ls -l docs/chart.svg docs/chart-gaps.png docs/derivatives.png
