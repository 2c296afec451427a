#!/usr/bin/env bash
# The web page's costs (bench/web_page.mjs): bench/web_page.sh [seconds of running]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only >/dev/null
bash scripts/setup.sh web
node bench/web_page.mjs build-web/site "${1:-60}"
