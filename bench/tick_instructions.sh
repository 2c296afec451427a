#!/usr/bin/env bash
# Instructions per tick of the window, counted by callgrind: repeatable where CPU seconds on a
# shared machine are not. Counts whole ticks back to back (model, labels and their repaint,
# frame, swap) with Mesa's rasteriser in the calling thread, then prints the count per tick and
# the functions that take the most of it.
#   tick_instructions.sh [functions to list]
set -euo pipefail
cd "$(dirname "$0")/.."
top=${1:-25}
build=${BUILD:-build-test}
bash scripts/setup.sh
bash scripts/build.sh "$build" -DTRIMBOL_BUILD_BENCH=ON >/dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
out=$build/tick_instructions.callgrind
DISPLAY=$display LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$out" \
  --collect-atstart=no --toggle-collect='*TimeTicks*' \
  "$build/bench/trimbol_window_probe" 0.5 0.1 >/dev/null 2>"$build/tick_instructions.log"
ticks=$(grep -o 'kTimedTicks = [0-9]*' bench/window_probe.cpp | grep -o '[0-9]*$')
total=$(awk '/^summary:/ { print $2 }' "$out")
echo "instructions per tick: $((total / ticks)) ($ticks ticks)"
# Inclusive counts per tick, named functions only, each once (callgrind lists some twice, with
# and without their source path), leaving out the frames that hold the whole tick.
callgrind_annotate --auto=no --inclusive=yes "$out" 2>/dev/null |
  awk -v ticks="$ticks" -v top="$top" '
    /^-+$/ { rule++; next }
    rule >= 3 && $1 ~ /^[0-9,]+$/ && shown < top {
      n = $1; gsub(",", "", n); line = $0
      sub(/^ *[0-9,]+ *(\([ 0-9.]+%\))? */, "", line)
      if (line ~ /PROGRAM TOTALS|libc-start|libc_start_call_main|below main|:main|ld-linux|TimeTicks|\?\?\?:0x/) next
      name = line; sub(/^[^:]*:/, "", name); sub(/ \[[^]]*\]$/, "", name)
      if (name in seen) next
      seen[name] = 1
      printf "%12d  %s\n", n / ticks, name; shown++
    }'
