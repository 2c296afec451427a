#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
run.sh: there is no display to open the window on (DISPLAY is not set).
Run it from a desktop session, or with a virtual X server:
    xvfb-run -a scripts/run.sh
The kinematics table needs no display:
    build/cli/trimbol-table --ticks 360
MSG
  exit 1
fi
exec build/ui/trimbol "$@"
