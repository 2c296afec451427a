#!/usr/bin/env bash
# Builds the Debian package with Debian's build flags and prints the path of the .deb:
#   package.sh [folder]   (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
bash scripts/setup.sh package
werror=OFF
[ "${CI:-}" = true ] && werror=ON
# Debian's hardening and reproducibility flags, as a package build would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTRIMBOL_WERROR="$werror" \
  -DTRIMBOL_BUILD_TESTS=OFF -DTRIMBOL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" >/dev/null
(cd "$dir" && cpack -G DEB >/dev/null)
(cd "$dir" && ls "$PWD"/trimbol_*.deb)
