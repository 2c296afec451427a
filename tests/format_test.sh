#!/usr/bin/env bash
# The C++ sources are laid out as .clang-format says, by the one clang-format locked in
# tests/web (npm's WebAssembly build, installed by scripts/setup.sh): Debian's own differ
# between releases (14 and 19 lay out `T C::*member` and `struct stat s {};` each its own way),
# so the layout is that version's everywhere. The generated tables are left as their
# generators write them. Outside a git checkout there is no list of sources: skipped.
#   format_test.sh SOURCE_DIR [--write]      (--write lays the sources out in place)
set -euo pipefail
cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
formatter=tests/web/node_modules/.bin/clang-format
[ -x "$formatter" ] || { echo "format_test: $formatter is not installed (scripts/setup.sh web)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^elementary/detail/elementary_tables\.h$' -e '^mechanism/detail/shortest_tables\.h$')
if [ "${2:-}" = --write ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
"$formatter" --dry-run --Werror "${files[@]}"
echo "format_test: ${#files[@]} files as $("$formatter" --version | grep -o 'version [0-9.]*') lays them out"
