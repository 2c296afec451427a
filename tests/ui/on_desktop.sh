#!/usr/bin/env bash
# Runs a command on a desktop of its own, started here and stopped afterwards:
#   on_desktop.sh [--screen WxH] [--scale N] [--wm] [--wayland] -- COMMAND...
# X11 (the default): a virtual X server of the given size, with openbox when --wm is given;
# --scale sets Qt's scale factor. --wayland: a weston compositor of that size and output
# scale, and Qt's Wayland platform. Weston runs nested on a virtual X server: its headless
# back end answers frame callbacks from a plain timer and so hides a swap that waits for
# the compositor, which the nested one shows as a real desktop does.
set -euo pipefail
screen=1280x1024
scale=1
wm=false
wayland=false
while [ $# -gt 0 ]; do
  case $1 in
    --screen) screen=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --wm) wm=true; shift ;;
    --wayland) wayland=true; shift ;;
    --) shift; break ;;
    *) echo "on_desktop.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "on_desktop.sh: no command" >&2; exit 2; }
width=${screen%x*}
height=${screen#*x}

if [ -z "${TRIMBOL_ON_DESKTOP_INNER:-}" ]; then
  export TRIMBOL_ON_DESKTOP_INNER=1
  x_screen=$screen
  [ "$wayland" = true ] && x_screen=$((width * scale))x$((height * scale))
  options=(--screen "$screen" --scale "$scale")
  [ "$wm" = true ] && options+=(--wm)
  [ "$wayland" = true ] && options+=(--wayland)
  exec xvfb-run -a -s "-noreset -screen 0 ${x_screen}x24" "$0" "${options[@]}" -- "$@"
fi
unset TRIMBOL_ON_DESKTOP_INNER

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${runtime:-}" ]; then rm -rf "$runtime"; fi
}
trap cleanup EXIT

if [ "$wayland" = true ]; then
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  socket=trimbol-$$
  XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --socket="$socket" \
    --width="$width" --height="$height" --scale="$scale" --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
  [ -S "$runtime/$socket" ] || { cat "$runtime/weston.log" >&2; exit 1; }
  status=0
  env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    "$@" || status=$?
  exit $status
fi

if [ "$wm" = true ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  # The window manager owns the screen once it has set its check window.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
[ "$scale" = 1 ] || export QT_SCALE_FACTOR=$scale
status=0
"$@" || status=$?
exit $status
