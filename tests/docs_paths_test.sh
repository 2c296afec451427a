#!/usr/bin/env bash
# The developers' page names only files and folders that exist: every `path` in it with a
# slash (and nothing but a file name's characters), braces and globs expanded.
#   docs_paths_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
page=docs/DEVELOPING.md
missing=0
checked=0
while read -r path; do
  # Only names of files, with braces and globs: nothing else reaches the expansion.
  [[ $path =~ ^[A-Za-z0-9_./*{},-]+$ ]] || continue
  case $path in build-test/*) continue ;; esac
  found=false
  for candidate in $(eval "echo $path"); do
    compgen -G "$candidate" >/dev/null && found=true
  done
  $found || { echo "docs_paths_test: $page names $path, which is not there" >&2; missing=1; }
  checked=$((checked + 1))
done < <(grep -o '`[^`]*/[^`]*`' "$page" | tr -d '`' | sort -u)
[ $checked -gt 0 ] || { echo "docs_paths_test: $page names no path" >&2; exit 1; }
[ $missing -eq 0 ] && echo "docs_paths_test: the $checked paths $page names are there"
exit $missing
