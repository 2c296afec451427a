#!/usr/bin/env bash
# The layers: every #include "folder/..." in a folder's files names a folder that this folder
# may use. Fails, naming the file and the include, on one that goes against the table.
#   layers_test.sh SOURCE_DIR              checks the tree
#   layers_test.sh --planted SOURCE_DIR    checks that a planted wrong include is caught
set -euo pipefail

# folder: the folders it may include from (its own always). "trimbol" is the generated version.
declare -A may_use=(
  [elementary]=""
  [texts]=""
  [mechanism]="elementary"
  [render]="mechanism elementary"
  [output]="render mechanism elementary"
  [chart]="texts output mechanism elementary"
  [form]="texts render mechanism elementary"
  [manual]="texts chart render mechanism elementary trimbol"
  [ui]="texts form render manual mechanism elementary trimbol"
  [web]="texts form manual output chart render mechanism elementary"
  [cli]="texts output chart manual render mechanism elementary trimbol"
  [bench]="texts output chart ui render mechanism elementary"
  [win32]="texts form render manual mechanism elementary trimbol"
)

check() {
  local root=$1 status=0 folder file line included
  # A folder of sources the table does not name would go unchecked: it fails by its name.
  # (tests/ includes every folder, as the tests of each.)
  while IFS= read -r folder; do
    folder=${folder#"$root"/}
    folder=${folder%%/*}
    [ "$folder" = tests ] || [ -n "${may_use[$folder]+named}" ] ||
      { echo "layers: $folder/ holds sources but is not in the layers' table" >&2; status=1; }
  done < <(find "$root" -mindepth 2 -maxdepth 2 \( -name '*.h' -o -name '*.cpp' \) \
    -not -path "$root/build*" -not -path '*/node_modules/*' | sort -u)
  for folder in "${!may_use[@]}"; do
    [ -d "$root/$folder" ] || continue
    while IFS= read -r file; do
      while IFS= read -r line; do
        included=${line#*\"}
        included=${included%%/*}
        [ "$included" = "$folder" ] && continue
        if ! grep -qw -- "$included" <<<"${may_use[$folder]}"; then
          echo "layers: ${file#"$root"/} includes \"${line#*\"}: $folder/ may not use $included/" >&2
          status=1
        fi
      done < <(grep -E '^\s*#\s*include\s+"[a-z_]+/' "$file" || true)
    done < <(find "$root/$folder" -name '*.h' -o -name '*.cpp' -o -name '*.in')
  done
  return $status
}

if [ "$1" = --planted ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$2/mechanism" "$2/render" "$work/"
  echo '#include "render/scene.h"' >>"$work/mechanism/vec2.h"
  if check "$work" 2>"$work/report"; then
    echo "layers: a planted include of render/ in mechanism/ went unnoticed" >&2
    exit 1
  fi
  grep -q 'mechanism/vec2.h includes "render/scene.h": mechanism/ may not use render/' "$work/report" ||
    { cat "$work/report" >&2; exit 1; }
  echo "layers: the planted include was caught"
  exit 0
fi
check "$1"
echo "layers: every include follows the layers"
