#!/usr/bin/env bash
# Builds the Debian package and checks it with real tools: lintian reports no error and no
# warning; the unpacked package holds exactly the files of an install into a DESTDIR; and,
# as root, it installs with apt, its programs run from /usr/bin, and it removes cleanly.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh build-package | tail -n 1)
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends
# The description keeps its own punctuation.
if ! dpkg-deb -f "$deb" Description | grep -q 'tick by tick as CSV;$'; then
  echo "package_test: the package's description lost its text:" >&2
  dpkg-deb -f "$deb" Description >&2
  exit 1
fi

report=$(lintian --info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "${report:-lintian: nothing to report}"
if grep -E '^[EW]: ' <<<"$report" >/dev/null; then
  echo "package_test: lintian reports errors or warnings" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/deb"
DESTDIR=$work/install cmake --install build-package --prefix /usr --strip >/dev/null
(cd "$work/deb" && find . -type f | sort) >"$work/deb.list"
(cd "$work/install" && find . -type f | sort) >"$work/install.list"
if ! diff -u "$work/install.list" "$work/deb.list"; then
  echo "package_test: the package and the install rules hold different files" >&2
  exit 1
fi
echo "package_test: the package holds the $(wc -l <"$work/deb.list") installed files"

if [ "$(id -u)" -ne 0 ]; then
  echo "package_test: not root, so the package is not installed here"
  exit 0
fi
version=$(dpkg-deb -f "$deb" Version)
# Another install may hold the package manager's lock a while: wait for it, not fail.
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >/dev/null
status=0
[ "$(/usr/bin/trimbol-table --version | head -n 1)" = "trimbol-table $version" ] || status=1
[ "$(env -u DISPLAY /usr/bin/trimbol --version | head -n 1)" = "trimbol $version" ] || status=1
man -w trimbol-table >/dev/null || status=1
man -w trimbol-render >/dev/null || status=1
/usr/bin/trimbol-render --ticks 3 --output "$work/frame.svg" || status=1
man -w trimbol-plot >/dev/null || status=1
/usr/bin/trimbol-plot --output "$work/chart.pdf" 2>/dev/null || status=1
DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove trimbol >/dev/null
[ ! -e /usr/bin/trimbol ] || status=1
[ $status -eq 0 ] || { echo "package_test: the installed package does not run" >&2; exit 1; }
echo "package_test: installed with apt, ran from /usr/bin, removed"
