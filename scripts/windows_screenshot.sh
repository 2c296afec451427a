#!/usr/bin/env bash
# Makes docs/windows.png, the README's picture of the Windows program: the 64-bit build under
# wine in Russian after about 100 ticks, on a virtual display with openbox. Wine never shows a GL
# child window's pixels, so the panel is the frame the program drew, recorded by apitrace
# and replayed: windows_screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/windows.png}
bash scripts/windows.sh >/dev/null
bash scripts/setup.sh windows
command -v import >/dev/null || { echo "windows_screenshot: needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wineprefix} LANG=ru_RU.UTF-8
cat >"$work/shoot.sh" <<SHOT
openbox >/dev/null 2>&1 &
sleep 1
bin=build-windows/x86_64/win32
apitrace trace --api gl -o "$work/run.trace" wine \$bin/trimbol.exe >/dev/null 2>&1 &
program=\$!
wine \$bin/trimbol-probe.exe wait >/dev/null
sleep 1
wine \$bin/trimbol-probe.exe click
sleep 1.6
wine \$bin/trimbol-probe.exe click
sleep 0.5
wine \$bin/trimbol-probe.exe panel | tr -d '\r' >"$work/panel.txt"
import -window root "$work/screen.png"
wine \$bin/trimbol-probe.exe exit
wait \$program
SHOT
xvfb-run -a -s "-noreset -screen 0 1100x760x24" bash "$work/shoot.sh"
xvfb-run -a apitrace dump-images -o "$work/frame" "$work/run.trace" >/dev/null 2>&1
last=$(ls "$work"/frame*.png | sort | tail -1)
read -r x y width height <"$work/panel.txt"
convert "$work/screen.png" "$last" -geometry "+$x+$y" -composite -crop "$((x + width + 2))x$((y + height + 2))+0+0" \
  +repage "$output"
echo "windows_screenshot: $output"
