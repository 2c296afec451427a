#!/usr/bin/env bash
# The window beside its floor, a plain GLUT program drawing the same frame on the same timer,
# in one run under one virtual X server and Mesa's software renderer. Prints both programs'
# figures and the ratios.   compare_window.sh [animated seconds] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
runs=${2:-3}
build=${BUILD:-build}
bash scripts/setup.sh
bash scripts/build.sh "$build" >/dev/null

display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

server_cpu() {  # CPU seconds the X server has used so far
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' /proc/$xvfb/stat
}

measure() {  # label program...: runs the program $runs times, prints "label figure value"
  local label=$1; shift
  for ((r = 0; r < runs; r++)); do
    local before after
    before=$(server_cpu)
    "$@" 2>/dev/null | sed "s/^/$label /"
    after=$(server_cpu)
    awk -v l="$label" -v a="$after" -v b="$before" 'BEGIN { print l, "server_cpu_s_total", a - b }'
  done
}

# The median of each figure over the runs.
{
  measure floor "$build/bench/trimbol_glut_floor" "$seconds"
  measure window "$build/bench/trimbol_window_probe" "$seconds" 2
} | sort -k1,1 -k2,2 -k3,3g | awk '
  { key = $1 " " $2 }
  key != last && last != "" { print last, values[int((n + 1) / 2)]; n = 0 }
  { values[++n] = $3; last = key }
  END { print last, values[int((n + 1) / 2)] }' >"$build/compare_window.txt"
cat "$build/compare_window.txt"

awk '
  { f[$1, $2] = $3 }
  END {
    # window figure, floor figure, aim
    n = split("startup_to_first_frame_s startup_to_first_frame_s 1.5 " \
              "startup_to_first_swap_s startup_to_first_frame_s 1.5 " \
              "peak_rss_mib peak_rss_mib 1.3 cpu_s_per_animated_s cpu_s_per_animated_s 1.3", a, " ")
    for (i = 1; i < n; i += 3) {
      r = f["window", a[i]] / f["floor", a[i + 1]]
      printf "ratio %s %.2f (aim %s, %s)\n", a[i], r, a[i + 2], r <= a[i + 2] ? "met" : "missed"
    }
    printf "stopped: %s ticks, %s panel swaps, %s CPU s per second\n", f["window", "stopped_ticks"],
           f["window", "stopped_panel_swaps"], f["window", "cpu_s_per_stopped_s"]
  }' "$build/compare_window.txt"
