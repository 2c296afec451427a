#!/usr/bin/env bash
# The same digits on every processor: builds trimbol-table and trimbol-digits for 32-bit x86
# (the compiler's own defaults) and for 64-bit ARM, statically, runs them under qemu, runs
# both as WebAssembly under node, and compares every output with this machine's
# byte for byte: the table plain, with --derivatives and --summary (by Fi and at a crank
# speed) for each parameter set, the label texts and derivative bits per tick, and the bits
# of the elementary functions on the portable arguments (checked against MPFR natively).
# The builds go into BUILD/cross/ and BUILD/web/ (the web page's test uses that one too);
# scripts/setup.sh cross installs what they need.
#   cross_check.sh NATIVE_TRIMBOL_TABLE NATIVE_TRIMBOL_DIGITS BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
table=$(realpath "$1")
digits=$(realpath "$2")
build=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
werror=OFF
[ "${CI:-}" = true ] && werror=ON

# name: how to run a program of that build (empty for this machine's).
declare -A runner=([native]="" [i686]="qemu-i386" [aarch64]="qemu-aarch64" [wasm]="node --no-experimental-fetch")
declare -A tables=([native]="$table")
declare -A digit_programs=([native]="$digits")
for arch in i686 aarch64; do
  dir="$build/cross/$arch"
  cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER="$arch-linux-gnu-g++" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_EXE_LINKER_FLAGS=-static -DTRIMBOL_BUILD_GUI=OFF -DTRIMBOL_BUILD_TESTS=OFF \
    -DTRIMBOL_BUILD_BENCH=OFF -DTRIMBOL_WERROR="$werror" >/dev/null
  cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target trimbol-table trimbol-digits >/dev/null
  tables[$arch]=$dir/cli/trimbol-table
  digit_programs[$arch]=$dir/tests/cross/trimbol-digits
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$root" -B "$build/web" -DCMAKE_BUILD_TYPE=MinSizeRel -DTRIMBOL_BUILD_TESTS=ON >/dev/null
cmake --build "$build/web" -j"${JOBS:-$(nproc)}" --target trimbol-table trimbol-digits >/dev/null
tables[wasm]=$build/web/cli/trimbol-table.js
digit_programs[wasm]=$build/web/tests/cross/trimbol-digits.js

failures=0
# compare WHAT NAME: NAME's output of WHAT against this machine's.
compare() {
  if ! cmp -s "$work/native.$1" "$work/$2.$1"; then
    echo "cross_check: $2 differs from this machine in $1:" >&2
    diff "$work/native.$1" "$work/$2.$1" | head -5 >&2 || true
    failures=$((failures + 1))
  fi
}

sets=0
while read -r L1 L2 L3 L4 a1 b1 a2 b2; do
  case "$L1" in '#'* | '') continue ;; esac
  sets=$((sets + 1))
  args=(--L1 "$L1" --L2 "$L2" --L3 "$L3" --L4 "$L4" --a1="$a1" --b1="$b1" --a2="$a2" --b2="$b2")
  for name in native i686 aarch64 wasm; do
    run=(${runner[$name]} "${tables[$name]}")
    "${run[@]}" "${args[@]}" --ticks 720 >"$work/$name.table$sets"
    "${run[@]}" "${args[@]}" --ticks 360 --derivatives >"$work/$name.derivatives$sets"
    "${run[@]}" "${args[@]}" --summary >"$work/$name.summary$sets"
    "${run[@]}" "${args[@]}" --summary --rpm 60 >"$work/$name.rpm$sets"
  done
  for name in native i686 aarch64 wasm; do
    ${runner[$name]} "${digit_programs[$name]}" ticks 360 "$L1" "$L2" "$L3" "$L4" "$a1" "$b1" "$a2" "$b2" \
      >"$work/$name.ticks$sets"
  done
  for name in i686 aarch64 wasm; do
    for what in table derivatives summary rpm ticks; do compare "$what$sets" "$name"; done
  done
done <"$here/parameter_sets.txt"

for name in native i686 aarch64 wasm; do
  ${runner[$name]} "${digit_programs[$name]}" elementary >"$work/$name.elementary"
done
for name in i686 aarch64 wasm; do compare elementary "$name"; done
arguments=$(awk '{ n[$1] += 5000 } END { printf "%d sin, %d cos, %d atan, %d asin", n["sin"], n["cos"], n["atan"], n["asin"] }' "$work/native.elementary")

if [ "$failures" -ne 0 ]; then
  echo "cross_check: $failures outputs differ" >&2
  exit 1
fi
echo "cross_check: i686, aarch64 and WebAssembly equal this machine on $sets parameter sets" \
  "(table, derivatives, summaries, label texts and derivative bits) and on $arguments arguments"
