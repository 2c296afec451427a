#!/usr/bin/env bash
# The cost of a long paste into a field of the Windows window, under wine on a virtual
# display, for two lengths and their ratio (a cost linear in the length gives the lengths'
# ratio, 5; one that grows as its square, 25): into the program's field (its own handling of
# the change included), and into a bare edit control made as the fields are, pasted and set
# whole, to tell the program's share from the control's. Medians of a few runs.
#   windows_paste.sh [BUILD_WINDOWS_ARCH] [SHORT LONG]    (default build-windows/x86_64 20000 100000)
set -euo pipefail
# On the virtual display (the script run again by xvfb-run): one line a paste, "what N ms".
if [ "${1:-}" = --measure ]; then
  bin=$2 short=$3 long=$4
  runs=3
  probe() { wine "$bin/win32/trimbol-probe.exe" "$@" | tr -d '\r'; }
  wine "$bin/win32/trimbol.exe" &
  pid=$!
  probe wait >/dev/null
  for what in "pastetime 4" "baretime paste" "baretime settext"; do
    for n in "$short" "$long"; do
      for ((k = 0; k < runs; ++k)); do
        # shellcheck disable=SC2086
        echo "$what $n $(probe $what "$n")"
        probe set 4 1
      done
    done
  done
  probe exit
  wait "$pid" || true
  exit 0
fi
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build-windows/x86_64}")
short=${2:-20000}
long=${3:-100000}
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$(dirname "$bin")/wineprefix} LANG=C.UTF-8
[ -f "$WINEPREFIX/system.reg" ] || { wine wineboot -i >/dev/null 2>&1; wineserver -w; }
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" --measure "$bin" "$short" "$long" | awk -v short="$short" -v long="$long" '
  { key = $1 " " $2; times[key, $3] = times[key, $3] " " $4; keys[key] = 1 }
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return v[int((n + 1) / 2)]
  }
  END {
    split("pastetime 4|baretime paste|baretime settext", order, "|")
    names["pastetime 4"] = "the program'"'"'s field, pasted"
    names["baretime paste"] = "a bare edit control, pasted"
    names["baretime settext"] = "a bare edit control, set whole"
    for (i = 1; i <= 3; ++i) {
      a = median(times[order[i], short]); b = median(times[order[i], long])
      printf "%-32s %7d digits %9.1f ms, %7d digits %9.1f ms, ratio %.1f (length ratio %.1f)\n",
        names[order[i]], short, a, long, b, (a > 0 ? b / a : 0), long / short
    }
  }'
