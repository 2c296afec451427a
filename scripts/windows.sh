#!/usr/bin/env bash
# Builds the Windows programs for 64- and 32-bit Windows with mingw-w64 into build-windows/:
# trimbol.exe, trimbol-table.exe and trimbol-plot.exe (SVG charts) for each, a zip and an
# installer each. Nothing of the
# native build is needed.
#   windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-windows
bash scripts/setup.sh windows
version=$(sed -n 's/^project(trimbol VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for arch in x86_64 i686; do
  cmake -S . -B "$out/$arch" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DTRIMBOL_WINDOWS_ARCH="$arch" \
    -DCMAKE_BUILD_TYPE=Release \
    -DTRIMBOL_WERROR=ON >/dev/null
  cmake --build "$out/$arch" -j"${JOBS:-$(nproc)}" --target trimbol trimbol-table trimbol-plot trimbol-probe >/dev/null
  stage=$out/$arch/stage
  rm -rf "$stage"
  mkdir -p "$stage"
  cp "$out/$arch/win32/trimbol.exe" "$out/$arch/cli/trimbol-table.exe" "$out/$arch/cli/trimbol-plot.exe" \
    "$stage/"
  # Windows line ends, for every editor that opens them there; the README in UTF-8 with the
  # byte-order mark Notepad before Windows 10 needs to read it so.
  sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
  { printf '\357\273\277'; sed "s/@VERSION@/$version/g; s/\$/\r/" win32/README.txt; } >"$stage/README.txt"
  # The installer's licence page wraps to its own width: each paragraph one line there.
  awk 'BEGIN { RS = ""; ORS = "\r\n\r\n" } { gsub(/\n/, " "); print }' LICENSE >"$out/$arch/licence-page.txt"
  rm -f "$out/trimbol-$version-windows-$arch.zip"
  (cd "$stage" && zip -q -X "../../trimbol-$version-windows-$arch.zip" trimbol.exe trimbol-table.exe \
    trimbol-plot.exe README.txt LICENSE.txt)
  makensis -V2 -DARCH="$arch" -DVERSION="$version" -DSOURCE="$PWD/$stage" \
    -DLICENCE="$PWD/$out/$arch/licence-page.txt" \
    -DOUTPUT="$PWD/$out/trimbol-$version-setup-$arch.exe" win32/installer.nsi >/dev/null
done
ls -l "$out"/*/win32/trimbol.exe "$out"/*/cli/trimbol-table.exe "$out"/*/cli/trimbol-plot.exe "$out"/*.zip "$out"/trimbol-*-setup-*.exe
