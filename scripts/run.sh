#!/usr/bin/env bash
# Sets up what building and running the window needs, builds the window, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh window
# build/ is this command's alone, without the tests and benchmarks (they need more packages
# and build into build-test/): nothing scripts/test.sh does or fails to do can break it.
cmake -S . -B build -DTRIMBOL_BUILD_TESTS=OFF -DTRIMBOL_BUILD_BENCH=OFF >/dev/null
# Everything the install takes too (the man pages, the icons), so that cmake --install works.
cmake --build build -j"${JOBS:-$(nproc)}" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
run.sh: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or on a virtual X server (Debian's xvfb and xauth packages):
    sudo apt install xvfb xauth
    xvfb-run -a scripts/run.sh
The command-line programs need no display:
    build/cli/trimbol-table --ticks 360
MSG
  exit 1
fi
exec build/ui/trimbol "$@"
