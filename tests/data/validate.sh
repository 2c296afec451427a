#!/usr/bin/env bash
# Validates the desktop entry or the AppStream metadata with the desktop's own tools and
# fails on any error or warning: validate.sh desktop|metainfo FILE
set -euo pipefail
kind=$1
file=$2
case $kind in
  desktop) out=$(desktop-file-validate "$file" 2>&1) || { echo "$out"; exit 1; } ;;
  metainfo)
    out=$(appstreamcli validate --no-net --pedantic --explain "$file" 2>&1) || { echo "$out"; exit 1; }
    grep -q 'Validation was successful' <<<"$out" || { echo "$out"; exit 1; }
    ;;
  *) echo "validate.sh: unknown kind $kind" >&2; exit 2 ;;
esac
echo "$out"
if grep -E -i '(^|[^a-z])(error|warning)|^[EW]:' <<<"$out"; then exit 1; fi
