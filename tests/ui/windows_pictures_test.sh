#!/usr/bin/env bash
# The Windows program's committed glyph and icon are what the window's own drawing makes now:
#   windows_pictures_test.sh TRIMBOL_WINDOWS_PICTURES SOURCE_DIR
set -euo pipefail
tool=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$tool" "$work/start_glyph.bmp" "$work/trimbol.ico" \
  "$source_dir/data/org.trimbol.trimbol.svg" 2>/dev/null
status=0
for file in start_glyph.bmp trimbol.ico; do
  if ! cmp -s "$work/$file" "$source_dir/win32/$file"; then
    echo "windows_pictures_test: win32/$file is not what the drawing makes now; to take the new one:" >&2
    echo "  QT_QPA_PLATFORM=offscreen $tool win32/start_glyph.bmp win32/trimbol.ico data/org.trimbol.trimbol.svg" >&2
    status=1
  fi
done
[ $status -ne 0 ] || echo "windows_pictures_test: the committed glyph and icon are the drawing's"
exit $status
