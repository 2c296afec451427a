#!/usr/bin/env bash
# Configures and builds into a build folder (default build-test/, the tree with the tests and
# benchmarks that scripts/test.sh makes); targets after -- build only those:
#   build.sh [folder] [cmake options...] [-- targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-test}
shift || true
options=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then
    shift
    targets=(--target "$@")
    break
  fi
  options+=("$1")
  shift
done
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$dir" -DTRIMBOL_WERROR="$werror" "${options[@]}" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${targets[@]}"
