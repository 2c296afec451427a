#!/usr/bin/env bash
# The C++ sources are laid out as .clang-format says; the generated tables are left as their
# generators write them. Outside a git checkout there is no list of sources: skipped.
#   format_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^elementary/detail/elementary_tables\.h$' -e '^mechanism/detail/shortest_tables\.h$')
clang-format --dry-run --Werror "${files[@]}"
echo "format_test: ${#files[@]} files as .clang-format lays them out"
