#!/usr/bin/env bash
# The model and the scene call none of the C library's elementary functions: their results
# differ between C libraries, and the values and frames must not.
#   no_libm_calls_test.sh archive...            fails, naming the calls, if any is found
#   no_libm_calls_test.sh --planted archive...  passes only if a call is found
set -euo pipefail
planted=false
if [ "${1:-}" = --planted ]; then planted=true; shift; fi
names='sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|sincos|erf|erfc|lgamma|tgamma'
pattern="^(__)?(${names})(f|l)?(_finite)?(@.*)?$"
found=$(for archive in "$@"; do nm -u --format=posix "$archive" | awk '{print $1}'; done |
        grep -E "$pattern" | sort -u || true)
if $planted; then
  [ -n "$found" ] && { echo "caught: $found"; exit 0; }
  echo "no_libm_calls: the planted call was not caught" >&2
  exit 1
fi
if [ -n "$found" ]; then
  echo "no_libm_calls: these archives call the C library's elementary functions:" >&2
  echo "$found" >&2
  exit 1
fi
echo "no elementary function of the C library is called by: $*"
