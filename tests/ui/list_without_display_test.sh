#!/usr/bin/env bash
# ctest finds the window's tests by listing them: each test program lists its tests where no
# display can be opened, and lists some.
#   list_without_display_test.sh PROGRAM...
set -euo pipefail
for program in "$@"; do
  if ! list=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --gtest_list_tests 2>&1); then
    echo "list_without_display_test: $(basename "$program") cannot list its tests without a display:" >&2
    echo "$list" >&2
    exit 1
  fi
  grep -q '^  [A-Za-z]' <<<"$list" || { echo "list_without_display_test: $(basename "$program") lists no test" >&2; exit 1; }
done
echo "list_without_display_test: $# programs list their tests without a display"
