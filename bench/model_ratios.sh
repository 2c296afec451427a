#!/usr/bin/env bash
# Model costs beside their floors, in one run: medians of repeated runs, and the ratios.
#   model_ratios.sh [repetitions]
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-10}
build=${BUILD:-build-test}
bash scripts/setup.sh
bash scripts/build.sh "$build" -DTRIMBOL_BUILD_BENCH=ON >/dev/null
"$build/bench/trimbol_model_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '
  $1 ~ /_median$/ {
    name = $1; sub(/_median$/, "", name); ns[name] = $2 + 0
    printf "%-30s %8.1f ns", name, $2
    for (i = 7; i <= NF; i++) printf " %s", $i
    printf "\n"
  }
  END {
    printf "SolveStep / its function calls alone:    %.2f (aim 1.3)\n", ns["BM_SolveStep"] / ns["BM_SolveStepCallsFloor"]
    printf "SolveStep / its calls in their chain:    %.2f\n", ns["BM_SolveStep"] / ns["BM_SolveStepCallsChainFloor"]
    printf "FormatValue / snprintf(\"%%.14e\"):         %.2f (aim 1.0)\n", ns["BM_FormatValue"] / ns["BM_FormatValueSnprintfFloor"]
    printf "AnimationTick:                           %.0f ns (aim 1000)\n", ns["BM_AnimationTick"]
    # The correctly rounded functions against those of the C library, on the model arguments.
    # In the ticks order neighbouring calls have neighbouring arguments, which the branch
    # predictor learns; shuffled, it cannot: the second is what a tick of any mechanism sees.
    split("Sin Cos SinCos Atan Asin", f, " ")
    for (i = 1; i <= 5; ++i) {
      printf "%-6s / the C library, model arguments:  %.2f in the ticks order, %.2f shuffled (aim 1.5)\n", f[i], ns["BM_Elementary/" f[i]] / ns["BM_Elementary/" f[i] "Libm"], ns["BM_Elementary/" f[i] "Shuffled"] / ns["BM_Elementary/" f[i] "ShuffledLibm"]
    }
    printf "SolveStep / with the C library:          %.2f\n", ns["BM_SolveStep"] / ns["BM_SolveStepLibm"]
    printf "Derivative pass / SolveStep:             %.2f; / AnimationTick: %.2f\n", ns["BM_SolveStepDerivatives"] / ns["BM_SolveStep"], ns["BM_SolveStepDerivatives"] / ns["BM_AnimationTick"]
    printf "AnimationTick / with the C library:      %.2f (aim 1.5)\n", ns["BM_AnimationTick"] / ns["BM_AnimationTickLibm"]
  }'
