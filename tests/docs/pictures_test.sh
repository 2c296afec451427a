#!/usr/bin/env bash
# The README's pictures are what the programs draw today: the revolution's GIF (its frames
# within a pixel where Mesa draws otherwise) and SVG and the chart's SVG byte for byte, and the panel inside each picture of a window is
# trimbol-render's frame (the Qt window's and the page's after 100 ticks, the page's within a
# pixel; the Windows program's after about 100, any frame of a revolution). A picture that is
# not says which and the script that makes it again.
#   pictures_test.sh TRIMBOL_RENDER TRIMBOL_PLOT PANEL_IN_PICTURE SOURCE_DIR
set -euo pipefail
render=$1 plot=$2 find=$3 docs=$4/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
stale() {
  echo "pictures_test: FAIL: docs/$1 is not what the programs draw today: $2 (scripts/$3 makes it again)" >&2
  failures=$((failures + 1))
}
current() { echo "pictures_test: ok: docs/$1"; }

# The GIF's frames are OpenGL's: where another Mesa draws a line's end a pixel aside (Debian
# 13's), its frames within a pixel of the GIF's; its bytes everywhere else.
"$render" --trace --output "$work/revolution.gif" >/dev/null
if cmp -s "$work/revolution.gif" "$docs/revolution.gif"; then
  current revolution.gif
elif alike=$("$find" --frames "$docs/revolution.gif" "$work/revolution.gif"); then
  current "revolution.gif: $alike"
else
  stale revolution.gif "not trimbol-render --trace's frames: $alike" pictures.sh
fi
"$render" --trace --output "$work/revolution.svg" >/dev/null
cmp -s "$work/revolution.svg" "$docs/revolution.svg" && current revolution.svg ||
  stale revolution.svg "not trimbol-render --trace's bytes" pictures.sh
"$plot" --output "$work/chart.svg" >/dev/null
cmp -s "$work/chart.svg" "$docs/chart.svg" && current chart.svg ||
  stale chart.svg "not trimbol-plot's bytes" chart.sh

"$render" --ticks 100 --output "$work/tick100.png" >/dev/null
"$render" --output "$work/revolution.gif" >/dev/null
while read -r picture script match frames; do
  options=()
  [ "$match" = near ] && options=(--near)
  if found=$("$find" "${options[@]}" "$docs/$picture" "$work/$frames"); then
    current "$picture: its panel is $(basename "$found")"
  else
    stale "$picture" "$found" "$script"
  fi
done <<LIST
window.png screenshot.sh exact tick100.png
window-en.png screenshot.sh exact tick100.png
web.png web_screenshot.sh near tick100.png
windows.png windows_screenshot.sh exact revolution.gif
LIST
[ "$failures" -eq 0 ] || { echo "pictures_test: $failures stale; scripts/readme_pictures.sh makes them all" >&2; exit 1; }
