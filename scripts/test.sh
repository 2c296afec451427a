#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test; exits non-zero on any failure.
# test.sh [folder] [cmake options...]    (default build-test/)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-test}
shift || true
bash scripts/setup.sh
# On, whatever the folder was configured with before; options given here still win.
bash scripts/build.sh "$dir" -DTRIMBOL_BUILD_TESTS=ON -DTRIMBOL_BUILD_BENCH=ON "$@"
# The window and OpenGL tests need an X server: use a virtual one when there is none. It must
# not reset when its last client leaves: a test connecting during the reset is dropped.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-noreset -screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j"${JOBS:-$(nproc)}"
fi
exec ctest --test-dir "$dir" --output-on-failure -j"${JOBS:-$(nproc)}"
