#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   setup.sh          what the build, the tests and the benchmarks need;
#   setup.sh window   only what building and running the window and the programs needs;
#   setup.sh web      only what building, serving and testing the web page needs;
#   setup.sh cross    only what the builds for other processors and their check need;
#   setup.sh windows  only what building the Windows programs and testing them under wine need;
#   setup.sh package  only what building and checking the Debian package needs;
#   setup.sh bare     only what making a bare Debian to run the README's commands in needs.
set -euo pipefail

window=(
  cmake g++ make pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  qt6-svg-dev qt6-wayland fonts-dejavu-core librsvg2-bin
)
# The Debian package and its checks (scripts/package.sh, scripts/package_test.sh).
package=("${window[@]}" dpkg-dev fakeroot lintian desktop-file-utils appstream man-db)
everything=(
  "${package[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev nlohmann-json3-dev
  poppler-utils libxml2-utils qt6-gtk-platformtheme
  xvfb xauth fonts-liberation x11-utils
  weston openbox
  xdotool
  chromium bsdutils
  freeglut3-dev clang libclang-rt-dev valgrind
)
# The web page: emscripten builds it, esbuild joins its script, python serves it, chromium,
# firefox-esr and WebKit (with npm's drivers) test it.
# node and npm count where they are found, from whichever package gave them.
web=(cmake make emscripten esbuild python3 chromium firefox-esr webkit2gtk-driver xvfb xauth librsvg2-bin)
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
everything+=("${web[@]}")
# The builds for other processors and their emulators, beside the web page's WebAssembly.
cross=(g++-i686-linux-gnu g++-aarch64-linux-gnu qemu-user "${web[@]}")
everything+=("${cross[@]}")
# The Windows programs: mingw-w64 for both architectures, the installer's compiler, and wine
# (with its 32-bit half, Mesa's 32-bit OpenGL and fonts with Cyrillic) on a virtual display.
# Wine loads the X extensions' libraries when it finds them (a recommendation only): named
# here for both halves, as the packages are installed without recommendations.
wine_x=(libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1)
windows=(cmake make zip g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis
  wine wine64 wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  "${wine_x[@]}" "${wine_x[@]/%/:i386}"
  apitrace apitrace-tracers apitrace-tracers:i386 fonts-liberation xvfb xauth locales bc openbox
  "${window[@]}")
# The README's commands on a bare Debian (scripts/bare_debian_test.sh).
bare=(debootstrap git)
case "${1:-all}" in
  bare) packages=("${bare[@]}") ;;
  package) packages=("${package[@]}") ;;
  window) packages=("${window[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  web) packages=("${web[@]}") ;;
  cross) packages=("${cross[@]}") ;;
  all) packages=("${everything[@]}") ;;
  *) echo "setup: usage: setup.sh [window|web|cross|windows|package|bare]" >&2; exit 2 ;;
esac

# A name counts as present when a package of that name is installed or an installed package
# provides it (Debian 13's libqt6opengl6-dev is only provided, by qt6-base-dev): then nothing
# is installed, and neither apt nor sudo is called.
declare -A installed=()
while IFS='|' read -r status name arch provides; do
  [ "$status" = ii ] || continue
  installed[$name]=1 installed[$name:$arch]=1
  [ -n "$provides" ] || continue
  IFS=',' read -ra provided <<<"$provides"
  for q in "${provided[@]}"; do
    q=${q%%(*} q=${q// /}
    installed[$q]=1 installed[$q:$arch]=1
  done
done < <(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Architecture}|${Provides}\n' 2>/dev/null | sed 's/^\(..\) *|/\1|/')
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# The tests under wine read the window in Russian too: the system needs that locale.
russian=false
[ "${1:-all}" = windows ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf-\?8$' && russian=true
install_packages() {
  [ ${#missing[@]} -gt 0 ] && echo "setup: installing ${missing[*]}" >&2
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  # Another install may hold the package manager's lock a while: wait for it, not fail.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    "${sudo[@]}" "${apt[@]}" update -qq
    # sudo resets the environment: the variable goes through env, past it.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
  fi
  if $russian; then
    "${sudo[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  fi
}
if [ ${#missing[@]} -gt 0 ] || $russian; then install_packages; fi

# The page's tests drive the browsers through npm's packages, as locked in tests/web: installed
# again whenever the lock is not the one they were installed from.
if [ "${1:-all}" = all ] || [ "${1:-all}" = web ]; then
  web_tests=$(cd "$(dirname "$0")/../tests/web" && pwd)
  if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"; then
    echo "setup: installing the page's test drivers with npm" >&2
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"
  fi
fi
