#!/usr/bin/env bash
# scripts/run.sh installs only the window's packages: the build it makes must not look for
# what the tests and benchmarks use. Configures that build in a scratch folder with those
# packages hidden from CMake, and checks that run.sh's list is part of the full one.
#   window_only_build_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "window_only_build_test: $*" >&2; exit 1; }

cmake -S "$source_dir" -B "$work" -DTRIMBOL_BUILD_TESTS=OFF -DTRIMBOL_BUILD_BENCH=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the window's build looks for a test or benchmark package"; }

# The two lists as setup.sh holds them.
list() { sed -n "/^$1=(/,/^)/p" "$source_dir/scripts/setup.sh" | grep -v '^[a-z]*=(\|^)' | tr -s ' \n' '\n' | grep -v '^\s*$'; }
window=$(list window)
[ -n "$window" ] || fail "setup.sh has no window list"
grep -q '"${window\[@\]}"' "$source_dir/scripts/setup.sh" || fail "the full list does not take in the window list"
for package in libgtest-dev libbenchmark-dev chromium valgrind weston lintian clang xvfb; do
  if grep -qx "$package" <<<"$window"; then fail "run.sh would install $package"; fi
done
echo "window_only_build_test: the window builds without the test packages; run.sh installs $(wc -l <<<"$window") packages"
