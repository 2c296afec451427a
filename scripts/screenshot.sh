#!/usr/bin/env bash
# Makes the README's pictures: the window after 100 ticks, in Russian and in English, under a
# virtual X server: screenshot.sh [russian.png] [english.png]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
for shot in "ru ${1:-docs/window.png}" "en ${2:-docs/window-en.png}"; do
  read -r language out <<<"$shot"
  mkdir -p "$(dirname "$out")"
  TRIMBOL_LANGUAGE=$language xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
    build-test/tests/ui/trimbol_screenshot "$out" 100
  echo "wrote $out"
done
