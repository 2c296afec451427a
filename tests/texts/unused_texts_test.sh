#!/usr/bin/env bash
# No text of the table goes unused: each TextId is named in some source beside the table, and
# each of the page's keys in the page's scripts or its template.
#   unused_texts_test.sh SOURCE_DIR
#   unused_texts_test.sh --planted SOURCE_DIR    checks that a planted unused key is caught
set -euo pipefail
if [ "$1" = --planted ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$2/texts" "$2/web" "$work/"
  sed -i 's/^inline constexpr KeyedText kPageTexts\[\] = {/&\n    {"plantedKey", {"x", "x"}},/' "$work/texts/texts.h"
  if "$0" "$work" 2>"$work/report"; then
    echo "unused_texts: a planted unused key went unnoticed" >&2
    exit 1
  fi
  grep -q "the page's text 'plantedKey' is used nowhere" "$work/report" || { cat "$work/report" >&2; exit 1; }
  echo "unused_texts: the planted key was caught"
  exit 0
fi
root=$1
table=$root/texts/texts.h
status=0
ids=$(sed -n '/^enum class TextId {/,/^};/p' "$table" | grep -o '^  [A-Z][A-Za-z0-9]*' | tr -d ' ')
[ -n "$ids" ] || { echo "unused_texts: no ids read from $table" >&2; exit 1; }
for id in $ids; do
  if ! grep -rqw --include=*.cpp --include=*.h "TextId::$id" "$root" --exclude-dir=build\* \
      --exclude=texts.h; then
    echo "unused_texts: TextId::$id is used nowhere" >&2
    status=1
  fi
done
keys=$(sed -n '/^inline constexpr KeyedText kPageTexts\[\] = {/,/^};/p' "$table" |
  grep -o '^ *{"[A-Za-z0-9]*"' | tr -d ' {"')
[ -n "$keys" ] || { echo "unused_texts: no page keys read from $table" >&2; exit 1; }
for key in $keys; do
  if ! grep -rqE "'$key'|\"$key\"|TEXT:$key@" "$root/web" --include=*.js --include=*.in; then
    echo "unused_texts: the page's text '$key' is used nowhere" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "unused_texts: $(wc -w <<<"$ids") ids and $(wc -w <<<"$keys") page keys, each used"
exit $status
