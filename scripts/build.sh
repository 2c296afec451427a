#!/usr/bin/env bash
# Configures and builds into a build folder: build.sh [folder] [cmake options...]
# (default build-test/, the tree with the tests and benchmarks that scripts/test.sh makes)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-test}
shift || true
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$dir" -DTRIMBOL_WERROR="$werror" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
