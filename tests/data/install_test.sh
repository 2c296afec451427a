#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and runs the installed programs from there:
#   install_test.sh BUILD_DIR VERSION
# The window is started on the current X display, found by its title and closed through
# its menu item "Выход".
set -euo pipefail
build=$1
version=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
bin=$root/usr/bin

fail() { echo "install_test: $*" >&2; exit 1; }

for f in bin/trimbol bin/trimbol-table bin/trimbol-render bin/trimbol-plot share/applications/org.trimbol.trimbol.desktop \
    share/metainfo/org.trimbol.trimbol.metainfo.xml share/icons/hicolor/scalable/apps/org.trimbol.trimbol.svg \
    share/icons/hicolor/48x48/apps/org.trimbol.trimbol.png share/man/man1/trimbol.1.gz \
    share/man/man1/trimbol-table.1.gz share/man/man1/trimbol-render.1.gz \
    share/man/man1/trimbol-plot.1.gz \
    share/doc/trimbol/copyright; do
  [ -f "$root/usr/$f" ] || fail "not installed: $f"
done
grep -q '^MIT License$' "$root/usr/share/doc/trimbol/copyright" || fail "the copyright file has no licence"
# --version: the version, then the licence.
licence="MIT License: free to use, copy, change and share; its text comes with the program."
[ "$("$bin/trimbol-table" --version)" = "trimbol-table $version"$'\n'"$licence" ] ||
  fail "trimbol-table --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/trimbol" --version)" = "trimbol $version"$'\n'"$licence" ] ||
  fail "trimbol --version needs no display"
rows=$("$bin/trimbol-table" --ticks 3 | wc -l)
[ "$rows" = 4 ] || fail "a table of 3 ticks has $rows lines, not 4"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin/trimbol-render" --ticks 3 --output "$root/frame.png" ||
  fail "trimbol-render needs no display"
[ "$(head -c 8 "$root/frame.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "trimbol-render did not write a PNG"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin/trimbol-plot" --output "$root/chart.pdf" 2>/dev/null ||
  fail "trimbol-plot needs no display"
[ "$(head -c 5 "$root/chart.pdf")" = "%PDF-" ] || fail "trimbol-plot did not write a PDF"
# Each page renders without a warning from the formatter.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -wmac -K utf8 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

[ -n "${DISPLAY:-}" ] || fail "no X display to start the window on"
# The title is found as xdotool reads it, through WM_NAME, which Qt writes readably only in a
# UTF-8 locale (under C, as on a bare system's root shell, it writes UTF-8 bytes as Latin-1).
export LC_ALL=C.UTF-8
"$bin/trimbol" &
pid=$!
window=$(timeout 20 xdotool search --sync --name 'Мой тримбол' | head -n 1) ||
  { kill $pid; fail "no window titled 'Мой тримбол'"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# "Выход" is the menu bar's first item, at the top left of the window's client area.
xdotool mousemove $((X + 20)) $((Y + 10)) click 1
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; fail "the window did not close through 'Выход'"; fi
wait $pid || fail "the window program exited with $?"
echo "install_test: installed programs run; the window closed through its menu"
