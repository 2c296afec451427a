#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for a bounded time:
# fuzz.sh [seconds per target]. Exits non-zero when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
bash scripts/setup.sh
CXX=clang++ bash scripts/build.sh build-fuzz -DTRIMBOL_FUZZ=ON >/dev/null
status=0
for name in field_text format_value tick_scene elementary; do
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  log=build-fuzz/$name.log
  if ./build-fuzz/tests/fuzz/${name}_fuzz -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/"$name"- "$work" tests/fuzz/corpus/$name >"$log" 2>&1; then
    result=ok
  else
    result=FAULT
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $name: $result, ${runs:-?} executions in ${seconds}s, corpus $(ls "$work" | wc -l) inputs"
  [ "$result" = ok ] || tail -n 30 "$log"
done
exit $status
