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

# The window alone, with the pictures, the PNG charts and the icon's sizes switched off, needs
# neither EGL, nor Qt's SVG module, nor rsvg-convert: each is made unusable here (a path that
# is not there, a package CMake may not find), so a build that still used one would name it.
poison=(-DOPENGL_egl_LIBRARY=/nonexistent/libEGL.so -DOPENGL_EGL_INCLUDE_DIR=/nonexistent/include
  -DTRIMBOL_RSVG_CONVERT=/nonexistent/rsvg-convert -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Svg=ON)
alone=$work/alone
cmake -S "$source_dir" -B "$alone" -DTRIMBOL_BUILD_TESTS=OFF -DTRIMBOL_BUILD_PICTURES=OFF \
    -DTRIMBOL_BUILD_CHARTS=OFF -DTRIMBOL_BUILD_ICONS=OFF "${poison[@]}" >"$alone.log" 2>&1 ||
  { cat "$alone.log" >&2; fail "the window alone does not configure without EGL, Qt Svg and rsvg-convert"; }
if grep -rlq /nonexistent "$alone" --include=link.txt --include=build.make --include=*.ninja; then
  fail "the window alone still builds with EGL or rsvg-convert: $(grep -rl /nonexistent "$alone" \
    --include=link.txt --include=build.make | head -3)"
fi
grep -q "trimbol-render" "$alone/Makefile" && fail "the window alone still builds trimbol-render"
# The same poison with every switch on must fail, or the check above proves nothing.
if cmake -S "$source_dir" -B "$work/all" -DTRIMBOL_BUILD_TESTS=OFF "${poison[@]}" \
    >"$work/all.log" 2>&1 &&
    ! grep -rlq /nonexistent "$work/all" --include=link.txt --include=build.make; then
  fail "the poisoned packages went unnoticed with every program on"
fi

# The two lists as setup.sh holds them.
list() { sed -n "/^$1=(/,/^)/p" "$source_dir/scripts/setup.sh" | grep -v '^[a-z]*=(\|^)' | tr -s ' \n' '\n' | grep -v '^\s*$'; }
window=$(list window)
[ -n "$window" ] || fail "setup.sh has no window list"
grep -q '"${window\[@\]}"' "$source_dir/scripts/setup.sh" || fail "the full list does not take in the window list"
for package in libgtest-dev libbenchmark-dev chromium valgrind weston lintian clang xvfb; do
  if grep -qx "$package" <<<"$window"; then fail "run.sh would install $package"; fi
done
echo "window_only_build_test: the window builds without the test packages; run.sh installs $(wc -l <<<"$window") packages"
