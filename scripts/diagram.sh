#!/usr/bin/env bash
# Makes docs/mechanism.svg, the labelled diagram of a step: the window's picture with the
# points named and the solution's angles, and the closure they come from.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh window
bash scripts/build.sh build-test -- trimbol-diagram >/dev/null
build-test/manual/trimbol-diagram >docs/mechanism.svg
ls -l docs/mechanism.svg
