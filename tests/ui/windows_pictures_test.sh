#!/usr/bin/env bash
# The Windows program's committed glyph and icon are what the window's own drawing makes now
# (the glyph pixel for pixel, the icon but for its renderer's antialiasing of edges), and the
# icon's check still tells a small change: a colour 3 levels off, a link moved by 1/128 of the
# side (2 pixels at 256).
#   windows_pictures_test.sh TRIMBOL_WINDOWS_PICTURES SOURCE_DIR
set -euo pipefail
tool=$1
source_dir=$2
svg=$source_dir/data/org.trimbol.trimbol.svg
check() {
  QT_QPA_PLATFORM=offscreen "$tool" --check "$source_dir/win32/start_glyph.bmp" \
    "$source_dir/win32/trimbol.ico" "$1" 2>&1 | grep -v '^QStandardPaths'
  return "${PIPESTATUS[0]}"
}
if ! said=$(check "$svg"); then
  echo "$said" >&2
  echo "windows_pictures_test: to take the drawing's pictures:" >&2
  echo "  QT_QPA_PLATFORM=offscreen $tool win32/start_glyph.bmp win32/trimbol.ico data/org.trimbol.trimbol.svg" >&2
  exit 1
fi
changed=$(mktemp -d)
trap 'rm -rf "$changed"' EXIT
sed 's/fill="#c0dcc0"/fill="#c0dcc3"/' "$svg" >"$changed/colour.svg"
sed 's/M24 74L40 50L92 36L84 74/M25 74L41 50L93 36L85 74/' "$svg" >"$changed/moved.svg"
for kind in colour moved; do
  ! cmp -s "$svg" "$changed/$kind.svg" || { echo "windows_pictures_test: the $kind change did not apply" >&2; exit 1; }
  if check "$changed/$kind.svg" >/dev/null; then
    echo "windows_pictures_test: the icon's check takes an icon with its $kind changed" >&2
    exit 1
  fi
done
echo "windows_pictures_test: the committed glyph and icon are the drawing's, and a changed colour or place is not"
