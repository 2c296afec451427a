#!/usr/bin/env bash
# The JavaScript sources (the page's scripts, its tests and benchmarks) are laid out as
# prettier lays them out and pass eslint's rules, both as locked in tests/web/ and installed
# by scripts/setup.sh. Outside a git checkout there is no list of sources: skipped.
#   scripts_style_test.sh format|lint SOURCE_DIR
set -euo pipefail
cd "$2"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
tools=tests/web/node_modules/.bin
[ -x "$tools/prettier" ] && [ -x "$tools/eslint" ] ||
  { echo "scripts_style_test: prettier and eslint are not installed (scripts/setup.sh web)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.js' '*.mjs')
case $1 in
  format) "$tools/prettier" --config tests/web/prettier.json --check "${files[@]}" ;;
  lint) "$tools/eslint" --config tests/web/eslint.config.mjs --max-warnings 0 "${files[@]}" ;;
  *) echo "usage: scripts_style_test.sh format|lint SOURCE_DIR" >&2; exit 2 ;;
esac
echo "scripts_style_test: ${#files[@]} files pass the $1 check"
