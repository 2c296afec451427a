#!/usr/bin/env bash
# The Windows program's committed glyph and icon are what the window's own drawing makes now,
# pixel for pixel:
#   windows_pictures_test.sh TRIMBOL_WINDOWS_PICTURES SOURCE_DIR
set -euo pipefail
tool=$1
source_dir=$2
if ! said=$(QT_QPA_PLATFORM=offscreen "$tool" --check "$source_dir/win32/start_glyph.bmp" \
    "$source_dir/win32/trimbol.ico" "$source_dir/data/org.trimbol.trimbol.svg" 2>&1); then
  grep -v '^QStandardPaths' <<<"$said" >&2
  echo "windows_pictures_test: to take the drawing's pictures:" >&2
  echo "  QT_QPA_PLATFORM=offscreen $tool win32/start_glyph.bmp win32/trimbol.ico data/org.trimbol.trimbol.svg" >&2
  exit 1
fi
echo "windows_pictures_test: the committed glyph and icon are the drawing's"
