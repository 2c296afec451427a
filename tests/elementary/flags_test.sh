#!/usr/bin/env bash
# A build with a flag that changes IEEE arithmetic is refused when it is compiled, with the
# message that names the flags; one that fuses multiply-adds (which the compiler cannot be
# asked about) is caught when it runs. The model's own build compiles none of these.
#   flags_test.sh CXX SOURCE_DIR
set -euo pipefail
cxx=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for flags in -ffast-math -Ofast -ffinite-math-only "-fassociative-math -fno-signed-zeros -fno-trapping-math" \
  -freciprocal-math -fno-signed-zeros; do
  # shellcheck disable=SC2086
  if said=$("$cxx" -std=c++20 -I"$source_dir" $flags -fsyntax-only "$source_dir/mechanism/solve_step.cpp" 2>&1); then
    echo "flags_test: $flags was not refused" >&2
    failures=$((failures + 1))
  elif ! grep -q 'Trimbol is not built with -ffast-math' <<<"$said"; then
    echo "flags_test: $flags refused without the message: $(head -3 <<<"$said")" >&2
    failures=$((failures + 1))
  fi
done
"$cxx" -std=c++20 -I"$source_dir" -O2 -fsyntax-only "$source_dir/mechanism/solve_step.cpp" ||
  { echo "flags_test: the plain build is refused" >&2; failures=$((failures + 1)); }

# Fused multiply-adds: where the processor has them (x86 with FMA here), the check that runs
# at the first step says so; the build's own -ffp-contract=off passes it.
cat >"$work/check.cpp" <<'CPP'
#include "elementary/exact_arithmetic.h"
int main() { return trimbol::ProductsRoundBeforeSums() ? 0 : 1; }
CPP
if [ "$(uname -m)" = x86_64 ] && grep -qw fma /proc/cpuinfo; then
  for flags in "-O2 -mfma -ffp-contract=fast|1" "-O2 -mfma|1" "-O2 -mfma -ffp-contract=off|0"; do
    IFS='|' read -r options want <<<"$flags"
    # shellcheck disable=SC2086
    "$cxx" -std=c++20 -I"$source_dir" $options "$work/check.cpp" -o "$work/check"
    status=0
    "$work/check" || status=$?
    [ "$status" = "$want" ] ||
      { echo "flags_test: with $options the check gave $status, not $want" >&2; failures=$((failures + 1)); }
  done
else
  echo "flags_test: no FMA here: the run-time check is not tried"
fi
[ $failures -eq 0 ] || exit 1
echo "flags_test: the flags that change IEEE arithmetic are refused, fused products caught"
