#!/usr/bin/env bash
# Makes every picture in docs/ again, each by the script that makes it: the diagram, the
# revolution, the charts, the window in Russian and English, the page, and the Windows
# program under wine. Docs.TheReadmesPicturesAreCurrent and Docs.TheDiagramIsTheModels say
# when one is stale.
set -euo pipefail
cd "$(dirname "$0")/.."
for script in diagram pictures chart screenshot web_screenshot windows_screenshot; do
  echo "readme_pictures: scripts/$script.sh"
  bash "scripts/$script.sh"
done
