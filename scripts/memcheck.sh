#!/usr/bin/env bash
# Runs the model and scene tests under valgrind memcheck: any memory error or a definite or
# indirect leak fails. memcheck.sh [build folder, default build-test/]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-test}
bash scripts/setup.sh
tests=(mechanism/trimbol_mechanism_tests render/trimbol_scene_tests render/trimbol_long_run_tests)
bash scripts/build.sh "$dir" -DTRIMBOL_BUILD_TESTS=ON -- "${tests[@]##*/}" >/dev/null
status=0
for test in "${tests[@]}"; do
  log=$dir/memcheck-$(basename "$test").log
  # The table program's tests start child processes; those are checked by their own runs.
  if valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
      --error-exitcode=1 --log-file="$log" "$dir/tests/$test" --gtest_brief=1 >/dev/null; then
    echo "memcheck $(basename "$test"): ok, $(grep -E 'ERROR SUMMARY' "$log" | sed 's/==[0-9]*== //')"
  else
    status=1
    echo "memcheck $(basename "$test"): FAILED"
    tail -n 40 "$log"
  fi
  grep -E 'definitely lost|indirectly lost' "$log" | sed 's/==[0-9]*== /    /' || true
done
exit $status
