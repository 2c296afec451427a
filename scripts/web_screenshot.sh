#!/usr/bin/env bash
# Makes docs/web.png, docs/web-phone.png and docs/web-analysis.png, the README's pictures of
# the page: web_screenshot.sh [output.png] [phone.png] [analysis.png]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only >/dev/null
bash scripts/setup.sh web
node scripts/web_screenshot.mjs build-web/site "${1:-docs/web.png}" "${2:-docs/web-phone.png}" \
  "${3:-docs/web-analysis.png}"
echo "web_screenshot: ${1:-docs/web.png} ${2:-docs/web-phone.png} ${3:-docs/web-analysis.png}"
