#!/usr/bin/env bash
# The window beside its floor, a plain GLUT program running the same ticks and drawing the same
# frames on the same timer. Each run has a fresh virtual X server; the floor's and the window's
# runs alternate, pair by pair, so that drift on the machine does not enter the ratios. Prints
# every pair's ratios, then their median and range, with Mesa's rasteriser in its default
# threads and in one thread (LP_NUM_THREADS=0, where the program's own work is not hidden).
#   compare_window.sh [animated seconds] [pairs]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
pairs=${2:-3}
build=${BUILD:-build-test}
bash scripts/setup.sh
bash scripts/build.sh "$build" -DTRIMBOL_BUILD_BENCH=ON >/dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
out=$build/compare_window.txt
: >"$out"

# run LABEL THREADS PROGRAM...: one run on its own X server; appends "threads label figure value".
run() {
  local label=$1 threads=$2; shift 2
  local display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  local env=(DISPLAY="$display" TRIMBOL_X_SERVER_PID=$xvfb)
  [ "$threads" = default ] || env+=(LP_NUM_THREADS="$threads")
  env "${env[@]}" "$@" 2>/dev/null | sed "s/^/$threads $label /" >>"$out"
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true
}

for threads in default 0; do
  for ((p = 1; p <= pairs; p++)); do
    run floor "$threads" "$build/bench/trimbol_glut_floor" "$seconds"
    run window "$threads" "$build/bench/trimbol_window_probe" "$seconds" 1
    echo "$threads pair $p" >>"$out"
  done
done

awk '
  function median(list, n,   i, j, t, v) {
    for (i = 1; i <= n; i++) v[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  BEGIN {
    # window figure / floor figure : aim
    n = split("cpu_s_per_animated_s cpu_s_per_animated_s 1.15 " \
              "server_cpu_s_per_animated_s server_cpu_s_per_animated_s 1.15 " \
              "startup_to_first_swap_s startup_to_first_frame_s 1.5 " \
              "peak_rss_mib peak_rss_mib 1.3", aims, " ")
  }
  $2 == "pair" {
    t = $1; k = ++pairsOf[t]
    line = sprintf("%-8s pair %d:", t == "0" ? "1 thread" : "default", k)
    for (i = 1; i < n; i += 3) {
      r = w[aims[i]] / f[aims[i + 1]]
      ratios[t, i, k] = r
      line = line sprintf(" %s %.2f", aims[i], r)
    }
    print line
    next
  }
  $2 == "floor" { f[$3] = $4 }
  $2 == "window" { w[$3] = $4 }
  END {
    for (tt = 0; tt < 2; tt++) {
      t = tt == 0 ? "default" : "0"
      if (!(t in pairsOf)) continue
      printf "\n%s rasteriser threads, window / floor over %d pairs: median (range), aim\n",
             t == "0" ? "one" : "default", pairsOf[t]
      for (i = 1; i < n; i += 3) {
        lo = 1e9; hi = -1e9
        for (k = 1; k <= pairsOf[t]; k++) {
          v[k] = ratios[t, i, k]; if (v[k] < lo) lo = v[k]; if (v[k] > hi) hi = v[k]
        }
        m = median(v, pairsOf[t])
        printf "  %-28s %.2f (%.2f-%.2f)  aim %s  %s\n", aims[i], m, lo, hi, aims[i + 2],
               m <= aims[i + 2] ? "met" : "missed"
      }
    }
  }' "$out"
