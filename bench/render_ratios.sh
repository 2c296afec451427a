#!/usr/bin/env bash
# A revolution as a GIF beside its floors, in one run: medians of repeated runs, and the ratio
# of the whole to the sum of the floors.
#   render_ratios.sh [repetitions]
# LP_NUM_THREADS=0 in the environment gives the figures with Mesa's rasteriser in one thread.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-5}
build=${BUILD:-build-test}
bash scripts/setup.sh
bash scripts/build.sh "$build" -DTRIMBOL_BUILD_BENCH=ON >/dev/null
"$build/bench/trimbol_render_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '
  $1 ~ /_median$/ {
    name = $1; sub(/(\/real_time)?_median$/, "", name); ms[name] = $2 + 0
    printf "%-28s %8.1f ms", name, $2
    for (i = 6; i <= NF; i++) printf " %s", $i
    printf "\n"
  }
  END {
    floors = ms["BM_DrawAndReadFloor"] + ms["BM_EncodeFloor"]
    printf "GIF of a revolution / (draw and read + encode): %.2f (aim 1.3)\n", ms["BM_GifRevolution"] / floors
    printf "GIF of a revolution: %.0f ms (aim under 1000)\n", ms["BM_GifRevolution"]
  }'
