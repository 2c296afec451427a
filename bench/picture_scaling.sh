#!/usr/bin/env bash
# Time and peak memory of trimbol-render and trimbol-plot as the ticks grow, for every kind of
# file, with and without the trace: both should grow in proportion to the ticks.
#   picture_scaling.sh [ticks...]        (default 1000 10000 100000)
# SIZE=WxH in the environment draws the pictures at that size (default the panel's).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build-test}
bash scripts/setup.sh
bash scripts/build.sh "$build" -DTRIMBOL_BUILD_BENCH=ON >/dev/null
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1000 10000 100000)
size=()
[ -n "${SIZE:-}" ] && size=(--size "$SIZE")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run: seconds of wall time, peak resident memory in MB, the file's size in kB.
measure() {
  local label=$1 file=$2
  shift 2
  /usr/bin/time -o "$out/time" -f '%e %M' "$@" --output "$out/$file" >/dev/null 2>&1
  local seconds kb
  read -r seconds kb <"$out/time"
  printf '%-22s %8s %9.2f s %9.1f MB %10d kB\n' "$label" "$ticks" "$seconds" "${kb}e-3" \
      "$(( $(stat -c %s "$out/$file") / 1000 ))"
  rm -f "$out/$file"
}

printf '%-22s %8s %11s %12s %13s\n' kind ticks time 'peak memory' file
for ticks in "${counts[@]}"; do
  for trace in "" --trace; do
    for kind in png gif svg animated-svg; do
      args=(--ticks "$ticks" ${trace:+"$trace"} "${size[@]}")
      file="picture.${kind#animated-}"
      [ "$kind" = animated-svg ] && args+=(--animate)
      measure "$kind${trace:+ trace}" "$file" "$build/cli/trimbol-render" "${args[@]}"
    done
  done
  for kind in svg png pdf; do
    measure "chart $kind" "chart.$kind" "$build/cli/trimbol-plot" --ticks "$ticks"
  done
done
