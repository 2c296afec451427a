#!/usr/bin/env bash
# The Windows programs of scripts/windows.sh under wine, on a virtual display, against the
# native trimbol-table, for both architectures:
#   - trimbol-table.exe prints the native program's bytes (its line ends CRLF, as Windows has
#     them) for the start values, a set with gaps and a NaN set, plain, with the derivatives,
#     by time and as a summary;
#   - trimbol-plot.exe writes the native program's SVG, byte for byte;
#   - the window's labels after a run are the table's row for the step they show, for the
#     same sets, in the C and the Russian locale (comma);
#   - the frames the window draws, recorded by apitrace and replayed, are trimbol-render's
#     frames for their ticks, pixel for pixel (under wine a GL child window's pixels never
#     reach the screen, so a screenshot cannot show them), and an uncovered panel shows the
#     last one again;
#   - typing follows the field rule (Enter and letters refused), the arrows and the up-down
#     step with 32-bit wrap, the button toggles, an edit while stopped restarts the
#     revolution, the pace is 62.5 ticks a second within 3%, Выход ends with status 0;
#   - at 200% (192 dots per inch) the window is laid out twice as large, and a window told of
#     a move to such a screen and back is laid out as one started there;
#   - the keyboard's focus and Enter, the timer resolution asked for while running, the
#     panel's message without OpenGL, the programs' and the installer's version info, the
#     zip's README, trimbol-table.exe into a closed pipe;
#   - the installer installs silently (its entry with publisher and size), the installed
#     program starts, the uninstaller removes it; on 32-bit Windows the 64-bit installer
#     refuses.
#   wine_test.sh BUILD_WINDOWS NATIVE_BUILD
set -Eeuo pipefail
# A command that stops the script is named at the end, with its line: wine's own failures
# print nothing. (Failures inside a substitution, or tested, stop nothing and are not named.)
stopped=
trap 'stopped="line $LINENO: $BASH_COMMAND"' ERR
out=$(realpath "$1")
native=$(realpath "$2")
table=$native/cli/trimbol-table
render=$native/cli/trimbol-render
plot=$native/cli/trimbol-plot
same=$native/tests/win32/trimbol-same-pictures
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -z "$stopped" ] || echo "wine_test: FAIL: stopped at $stopped" >&2' EXIT
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$out/wineprefix}
version=$(sed -n 's/^project(trimbol VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
failures=0
fail() {
  echo "wine_test: FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "wine_test: ok: $*"; }
# A text of the window by its name in `probe read`: "value Fi", "button", "field L1".
probe_text() { probe read | sed -n "s/^$1=//p"; }
# The values' columns, by the header's names: those between the step and the drawn pose,
# however many values there are.
value_columns() { awk -F, '{ for (i = 2; i <= NF && $i != "Ax"; ++i) printf "%s%s", (i > 2 ? " " : ""), $i; print "" }'; }
# The table's row for STEP as the labels show it, "Fi=TEXT Psi=TEXT ...", with SEPARATOR.
table_values() {
  awk -F, -v step="$1" -v separator="$2" '
    NR == 1 { for (last = 2; last <= NF && $last != "Ax"; ++last) name[last] = $last }
    NR == step + 1 {
      for (i = 2; i < last; ++i) { text = $i; sub(/\./, separator, text); printf "%s%s=%s", (i > 2 ? " " : ""), name[i], text }
      print ""
    }'
}
plain_header=$("$table" --ticks 0)

# A new prefix takes a while once; later runs reuse it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# The parameter sets: as options, and as the window's fields (the model's order: a1 b1 a2 b2
# L1 L2 L3 L4).
cases=("" "--L1 3 --L2 2" "--L4 0 --L3 0")
field_of() {
  case $1 in --a1) echo 0 ;; --b1) echo 1 ;; --a2) echo 2 ;; --b2) echo 3 ;;
    --L1) echo 4 ;; --L2) echo 5 ;; --L3) echo 6 ;; --L4) echo 7 ;; esac
}

for arch in x86_64 i686; do
  bin=$out/$arch
  for args in "${cases[@]}"; do
    # The summary is of one revolution and takes no --ticks.
    for extra in "--ticks 720" "--derivatives --ticks 720" "--rpm 90 --ticks 720" "--summary"; do
      # Both must print: two refusals would compare equal.
      # shellcheck disable=SC2086
      "$table" $args $extra >"$work/want.txt" || fail "native trimbol-table $args $extra"
      # shellcheck disable=SC2086
      wine "$bin/cli/trimbol-table.exe" $args $extra | tr -d '\r' >"$work/got.txt" || true
      if [ -s "$work/want.txt" ] && cmp -s "$work/got.txt" "$work/want.txt"; then
        pass "$arch trimbol-table.exe $args $extra"
      else
        fail "$arch trimbol-table.exe $args $extra differs from the native table"
      fi
    done
  done

  # trimbol-plot.exe: the native program's SVG byte for byte, a Russian title too (read from the
  # command line's own text, not the code page), and a file it cannot write named.
  plot_case=0
  for args in "" "--L1 3 --a1=-2 --values Psi,dPsi,d2Psi,Lt,dLt,d2Lt --size 480x300" \
    "--L4 0 --L3 0 --rpm 90 --values Ksi,dKsi" "--title Тримбол«кривошип»"; do
    plot_case=$((plot_case + 1))
    # shellcheck disable=SC2086
    "$plot" $args --output "$work/want-$plot_case.svg" || fail "native trimbol-plot $args"
    # shellcheck disable=SC2086
    if wine "$bin/cli/trimbol-plot.exe" $args --output "$work/got-$plot_case.svg" &&
      cmp -s "$work/got-$plot_case.svg" "$work/want-$plot_case.svg"; then
      pass "$arch trimbol-plot.exe $args"
    else
      fail "$arch trimbol-plot.exe $args differs from the native chart"
    fi
  done
  message=$(wine "$bin/cli/trimbol-plot.exe" --output "$work/no-such-folder/c.svg" 2>&1 | tr -d '\r') && status=0 || status=$?
  if [ "$status" = 1 ] && [[ $message == *"cannot write '$work/no-such-folder/c.svg': No such file or directory"* ]] &&
    [ -z "$(find "$work" -name '.c.svg.*')" ]; then
    pass "$arch trimbol-plot.exe names a file it cannot write"
  else
    fail "$arch trimbol-plot.exe on a missing folder: status $status, '$message'"
  fi

  # The frames: a second's run recorded, each frame replayed and held against the picture.
  export LANG=C.UTF-8
  rm -f "$work/run.trace" "$work"/frame*.png
  apitrace trace --api gl -o "$work/run.trace" wine "$bin/win32/trimbol.exe" >/dev/null 2>&1 &
  pid=$!
  wine "$bin/win32/trimbol-probe.exe" wait >/dev/null
  wine "$bin/win32/trimbol-probe.exe" click
  sleep 1
  wine "$bin/win32/trimbol-probe.exe" click
  steps=$(wine "$bin/win32/trimbol-probe.exe" step | tr -d '\r')
  # Uncovered while stopped, the panel shows the last frame again.
  wine "$bin/win32/trimbol-probe.exe" repaint
  sleep 0.5
  wine "$bin/win32/trimbol-probe.exe" exit
  wait $pid || true
  apitrace dump-images -o "$work/frame" "$work/run.trace" >/dev/null 2>&1
  mapfile -t frames < <(ls "$work"/frame*.png 2>/dev/null | sort)
  if [ ${#frames[@]} -eq $((steps + 1)) ] &&
    QT_QPA_PLATFORM=offscreen "$same" "${frames[steps - 1]}" "${frames[steps]}" >"$work/again.txt" 2>/dev/null; then
    pass "$arch: uncovered after $steps ticks, the panel shows tick $steps's frame again"
  else
    fail "$arch: after $steps ticks and an uncovering: ${#frames[@]} frames, $(cat "$work/again.txt" 2>/dev/null)"
  fi
  # The replay's first picture, tick 1's, comes out black (the replay's doing: the program
  # draws it as the others); from tick 2 on, one picture a swap, each a tick's frame.
  pairs=()
  for ((k = 2; k <= ${#frames[@]} && k <= 40; ++k)); do
    "$render" --ticks "$k" --output "$work/ref$k.png" >/dev/null 2>&1
    pairs+=("$work/ref$k.png" "${frames[k - 1]}")
  done
  if [ ${#pairs[@]} -ge 40 ] && QT_QPA_PLATFORM=offscreen "$same" "${pairs[@]}" >"$work/same.txt" 2>/dev/null; then
    pass "$arch: the frames of ticks 2 to $(( ${#pairs[@]} / 2 + 1 )) are trimbol-render's, pixel for pixel"
  else
    fail "$arch: traced frames ($((${#frames[@]})) recorded): $(grep -v ' 0$' "$work/same.txt" 2>/dev/null | head -3)"
  fi

  for lang in C.UTF-8 ru_RU.UTF-8; do
    separator=.
    [ "$lang" = ru_RU.UTF-8 ] && separator=,
    export LANG=$lang
    probe() { wine "$bin/win32/trimbol-probe.exe" "$@" | tr -d '\r'; }
    start=$(date +%s.%N)
    wine "$bin/win32/trimbol.exe" &
    pid=$!
    probe wait >/dev/null
    echo "wine_test: $arch $lang: the window is up after $(echo "$(date +%s.%N) - $start" | bc) s"
    # Each value's label shows its name until the first tick; the values are the table's.
    shown=$(probe read)
    values=$(sed -n 's/^value //p' <<<"$shown" | paste -sd' ')
    [ "$values" = "$(value_columns <<<"$plain_header" | sed 's/[^ ]*/&=&/g')" ] &&
      [ "$(sed -n 's/^button=//p' <<<"$shown")" = Запустить ] &&
      [ "$(sed -n 's/^field //p' <<<"$shown" | paste -sd' ')" = "a1=3 b1=0 a2=2 b2=0 L1=1 L2=4 L3=4 L4=2" ] &&
      pass "$arch $lang: the start texts ($values)" || fail "$arch $lang: start texts: $(paste -sd' ' <<<"$shown")"

    for args in "${cases[@]}"; do
      read -ra words <<<"$args"
      for ((i = 0; i < ${#words[@]}; i += 2)); do probe set "$(field_of "${words[i]}")" "${words[i + 1]}"; done
      probe click
      sleep 1
      probe click
      shown=$(probe read | sed -n 's/^value //p')
      fi=$(sed -n 's/^Fi=//p' <<<"$shown")
      step=$(awk -v fi="${fi/,/.}" 'BEGIN { printf "%d", fi * 180 / 3.14159265358979 + 0.5 }')
      # Every label against the table's column of its name, at the step it shows.
      # shellcheck disable=SC2086
      want=$("$table" $args --ticks "$step" | table_values "$step" "$separator")
      if [ "$step" -gt 10 ] && [ "$(paste -sd' ' <<<"$shown")" = "$want" ]; then
        pass "$arch $lang $args: the labels at step $step are the table's ($(wc -l <<<"$shown") values)"
      else
        fail "$arch $lang $args: step $step shows '$(paste -sd' ' <<<"$shown")', the table '$want'"
      fi
      # The next set starts from the start values.
      for f in 0 1 2 3 4 5 6 7; do probe set $f "$(echo 3 0 2 0 1 4 4 2 | cut -d' ' -f$((f + 1)))"; done
    done

    # A paste longer than an edit control takes by default comes in whole.
    probe pastelong 4 40000
    [ "$(probe length 4)" = 40000 ] && [ "$(probe_text button)" = "Запустить" ] &&
      pass "$arch $lang: a paste of 40000 digits comes in whole" ||
      fail "$arch $lang: a paste of 40000 digits gave $(probe length 4) characters"
    probe set 4 1

    # The field rule, the arrows and the up-down, Enter refused.
    probe set 4 ""
    probe type 4 "1x2.,+-"
    probe key 4 enter
    [ "$(probe_text "field L1")" = "12$separator+-" ] && pass "$arch $lang: typing follows the field rule" ||
      fail "$arch $lang: typed '1x2.,+-' gave '$(probe_text "field L1")'"
    probe set 4 2147483647
    probe key 4 up
    first=$(probe_text "field L1")
    probe spin 4 down
    second=$(probe_text "field L1")
    probe spin 4 up
    third=$(probe_text "field L1")
    [ "$first $second $third" = "-2147483648 2147483647 -2147483648" ] && pass "$arch $lang: arrows and up-down wrap" ||
      fail "$arch $lang: up, spin down, spin up gave $first $second $third"
    probe set 4 1

    # An edit while stopped restarts the revolution: the next run begins at step 1.
    probe click
    sleep 1
    probe click
    before=$(probe_text "value Fi")
    probe set 5 4
    probe click
    sleep 0.3
    probe click
    after=$(probe_text "value Fi")
    awk -v a="${before/,/.}" -v b="${after/,/.}" 'BEGIN { exit !(b < a) }' &&
      pass "$arch $lang: an edit restarts the revolution ($before, then $after)" ||
      fail "$arch $lang: after an edit Fi went on from $before to $after"

    probe click
    pace=$(probe pace 5)
    probe click
    [ "$(probe_text button)" = "Запустить" ] || fail "$arch $lang: the button did not stop"
    awk -v p="$pace" 'BEGIN { exit !(p >= 62.5 * 0.97 && p <= 62.5 * 1.03) }' &&
      pass "$arch $lang: $pace ticks a second" || fail "$arch $lang: $pace ticks a second"

    probe exit
    status=0
    wait $pid || status=$?
    [ $status -eq 0 ] && pass "$arch $lang: Выход ends with status 0" || fail "$arch $lang: exit status $status"
  done
  export LANG=C.UTF-8

  # The language: the locale's, Russian where it names none, English where it names one the
  # tables have not; --language and TRIMBOL_LANGUAGE win; every caption within its control; a
  # language it has not refused with status 2.
  russian="Мой тримбол|Изменение длин:|Расчет углов:|Запустить"
  english="My Trimbol|Lengths and pivots:|Computed values:|Start"
  for run in "C.UTF-8||$russian" "POSIX||$russian" "ru_RU.UTF-8||$russian" "en_US.UTF-8||$english" \
    "zxx_DE.UTF-8||$english" "ru_RU.UTF-8|--language en|$english" "en_US.UTF-8|--language=ru|$russian" \
    "en_US.UTF-8|TRIMBOL_LANGUAGE=ru|$russian"; do
    IFS='|' read -r lang asked want <<<"$run"
    variable=() option=()
    case $asked in TRIMBOL_LANGUAGE=*) variable=("$asked") ;; ?*) read -ra option <<<"$asked" ;; esac
    env LANG="$lang" "${variable[@]}" wine "$bin/win32/trimbol.exe" "${option[@]}" &
    pid=$!
    probe wait >/dev/null
    shown="$(probe texts | paste -sd'|')|$(probe_text button)"
    fit=$(probe fit | paste -sd' ')
    probe exit
    wait $pid || true
    [ "$shown" = "$want" ] && pass "$arch LANG=$lang $asked: $shown" ||
      fail "$arch LANG=$lang $asked: shows '$shown', want '$want'"
    [ "$fit" = fits ] && pass "$arch LANG=$lang $asked: every caption fits" ||
      fail "$arch LANG=$lang $asked: $fit"
  done
  # zxx is ISO 639's code for no language: no table of languages will hold it.
  status=0
  message=$(wine "$bin/win32/trimbol.exe" --language zxx 2>&1 | tr -d '\r') || status=$?
  [ "$status" = 2 ] && [[ $message == "trimbol: the language must be ru or en"*", not 'zxx'" ]] &&
    pass "$arch: --language zxx is refused" || fail "$arch: --language zxx: status $status, '$message'"

  # --version and --help print and end, with no window; an option it does not take is refused
  # with status 2. (A minute's bound: a window opened instead would wait for ever.)
  version_text=$(timeout 60 wine "$bin/win32/trimbol.exe" --version | tr -d '\r') && status=0 || status=$?
  [ "$status" = 0 ] && [ "$version_text" = "$("$table" --version | sed '1s/^trimbol-table /trimbol /')" ] &&
    pass "$arch: trimbol.exe --version prints $(head -1 <<<"$version_text") and the licence" ||
    fail "$arch: trimbol.exe --version: status $status, '$version_text'"
  help_text=$(timeout 60 wine "$bin/win32/trimbol.exe" --language en --help | tr -d '\r') && status=0 || status=$?
  [ "$status" = 0 ] && [ "$(head -1 <<<"$help_text")" = "Usage: trimbol [--language CODE] [--help] [--version]" ] &&
    [[ "$help_text" == *"Exit status:"* ]] && [[ "$help_text" != *"Qt"* ]] &&
    pass "$arch: trimbol.exe --help prints its options and exits" ||
    fail "$arch: trimbol.exe --help: status $status, '$(head -3 <<<"$help_text")'"
  status=0
  message=$(timeout 60 wine "$bin/win32/trimbol.exe" --frobnicate 2>&1 | tr -d '\r') || status=$?
  [ "$status" = 2 ] && [ "$message" = "trimbol: unknown option '--frobnicate' (see trimbol --help)" ] &&
    pass "$arch: an unknown option is refused with status 2" || fail "$arch: --frobnicate: status $status, '$message'"
  # Started with no standard output and no console (as from Explorer), it shows --version in
  # a message box and ends with 0. (Only standard output is closed: wine takes a closed
  # standard error's number for its own connection, and a write there breaks it.)
  wine "$bin/win32/trimbol.exe" --version >&- &
  pid=$!
  boxed=$(wine "$bin/win32/trimbol-probe.exe" box trimbol | tr -d '\r')
  wait $pid && status=0 || status=$?
  [ "$status" = 0 ] && [ "$boxed" = "$version_text" ] &&
    pass "$arch: trimbol.exe --version with no console: a message box, status 0" ||
    fail "$arch: trimbol.exe --version with no console: status $status, the box '$boxed'"

  # At 200%: the layout scaled, the panel twice its design size. A window told of a move to a
  # screen of 200%, and back, is laid out as one started there: every control's place, and the
  # captions' sizes in their fonts.
  start_at() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -w
    wine "$bin/win32/trimbol.exe" &
    pid=$!
    probe wait >/dev/null
  }
  stop() {
    probe exit
    wait $pid || true
  }
  start_at 192
  panel=$(probe panel | cut -d' ' -f3-)
  probe layout >"$work/started192"
  fit192=$(probe fit | paste -sd' ')
  stop
  LANG=en_US.UTF-8 start_at 192
  fit192+=" $(probe fit | paste -sd' ')"
  stop
  [ "$fit192" = "fits fits" ] && pass "$arch: at 200% every caption fits, in Russian and English" ||
    fail "$arch: at 200%: $fit192"
  start_at 96
  probe layout >"$work/started96"
  probe dpi 192
  probe layout >"$work/moved192"
  probe dpi 96
  probe layout >"$work/moved96"
  stop
  [ "$panel" = "1474 1298" ] && pass "$arch: at 200% the panel is 1474 x 1298" ||
    fail "$arch: at 200% the panel is $panel"
  # Every place and size twice the one at 100%, within what a text's hinting and the fields'
  # two-pixel edge make (a font or a place left at 100% would be tens of pixels off).
  if paste -d' ' "$work/started96" "$work/started192" | awk '
      function off(a, b) { return b - 2 * a < 0 ? 2 * a - b : b - 2 * a }
      $1 == "client" { if ($4 != "client" || $5 != 2 * $2 || $6 != 2 * $3) bad = 1; next }
      NF != 10 || $1 != $6 { bad = 1; next }
      { if (off($2, $7) > 2 || off($3, $8) > 2 || off($4, $9) > 4 || off($5, $10) > 4) bad = 1 }
      END { exit bad }'; then
    pass "$arch: at 200% every control is twice its place and size at 100%"
  else
    fail "$arch: at 200% the layout is not twice 100%'s: $(paste "$work/started96" "$work/started192" | head -5 | tr '\t\n' '| ')"
  fi
  if cmp -s "$work/started192" "$work/moved192" && cmp -s "$work/started96" "$work/moved96" &&
    ! cmp -s "$work/started96" "$work/started192"; then
    pass "$arch: moved to 200% and back, the window is laid out as one started there"
  else
    fail "$arch: moved to 200%: $(diff "$work/started192" "$work/moved192" | head -4 | tr '\n' ' ')" \
      "back: $(diff "$work/started96" "$work/moved96" | head -4 | tr '\n' ' ')"
  fi

  # The keyboard: at start the first field of the tab order (L1) has the focus, Tab walks the
  # fields to the button (the panel is no stop), Enter on the button presses it.
  export LANG=ru_RU.UTF-8
  probe() { wine "$bin/win32/trimbol-probe.exe" "$@" | tr -d '\r'; }
  wine "$bin/win32/trimbol.exe" &
  pid=$!
  probe wait >/dev/null
  first=$(probe focus)
  walk=()
  for _ in 1 2 3 4 5 6 7 8; do
    probe press tab
    walk+=("$(probe focus)")
  done
  probe press enter
  pressed=$(probe_text button)
  probe press enter
  probe press tab
  walk+=("$(probe focus)")
  [ "$first" = 104 ] && [ "${walk[*]}" = "105 106 107 100 101 102 103 300 104" ] &&
    [ "$pressed" = "Остановить работу" ] && [ "$(probe_text button)" = Запустить ] &&
    pass "$arch: focus on L1 at start, Tab through the fields and the button, Enter presses it" ||
    fail "$arch: focus $first, Tab ${walk[*]}, Enter gave '$pressed'"
  probe exit
  wait $pid || fail "$arch: after the keyboard checks, exit status $?"

  # Placement: centred on its screen; moved off it and told the screens changed, it comes back;
  # moved elsewhere on it, it stays.
  wine "$bin/win32/trimbol.exe" &
  pid=$!
  probe wait >/dev/null
  read -r left top right bottom wleft wtop wright wbottom < <(probe frame)
  centred=$(( (left - wleft) - (wright - right) ))
  probe displaychange -3000 -2000
  read -r bleft btop _ < <(probe frame)
  probe displaychange $((wleft + 40)) $((wtop + 30))
  read -r sleft stop _ < <(probe frame)
  probe exit
  wait $pid || true
  [ "${centred#-}" -le 1 ] && [ "$bleft" = "$left" ] && [ "$btop" = "$top" ] &&
    [ "$sleft $stop" = "$((wleft + 40)) $((wtop + 30))" ] &&
    pass "$arch: centred on its screen, back on it after a screen change, left where it is on it" ||
    fail "$arch: frame $left $top $right $bottom in $wleft $wtop $wright $wbottom; back at $bleft $btop; moved to $sleft $stop"

  # On a screen smaller than the window (a 1024 x 768 desktop): its top left on the screen,
  # where the title bar, the menu and the first fields are in reach.
  wine explorer /desktop=small,1024x768 "$bin/win32/trimbol.exe" &
  pid=$!
  sleep 4
  wine explorer /desktop=small,1024x768 "$bin/win32/trimbol-probe.exe" frame >"$work/small.txt"
  sleep 1
  read -r left top right bottom wleft wtop wright wbottom <"$work/small.txt" || true
  wine explorer /desktop=small,1024x768 "$bin/win32/trimbol-probe.exe" exit
  wait $pid || true
  [ "${left:-x}" = "$wleft" ] && [ "$top" -ge "$wtop" ] && [ $((right - left)) -gt $((wright - wleft)) ] &&
    pass "$arch: wider than a 1024 x 768 screen, it opens at the screen's left edge, top $top" ||
    fail "$arch: on a 1024 x 768 screen the frame is $(cat "$work/small.txt")"

  # The pace on a real PC: its timers fire on the system clock's 15.6 ms ticks unless a program
  # asks for finer; wine's are exact either way, so what is checked is that the program asks
  # while it runs and gives it back on a stop and at exit (wine's trace of its calls).
  WINEDEBUG=+relay wine "$bin/win32/trimbol.exe" 2>"$work/relay.log" &
  pid=$!
  probe wait >/dev/null
  probe click
  sleep 0.3
  probe click
  probe click
  sleep 0.3
  probe exit
  wait $pid || true
  periods=$(sed -n 's/.*Call winmm\.time\(Begin\|End\)Period(00000001).*/\1/p' "$work/relay.log" | paste -sd' ')
  rm -f "$work/relay.log"
  [ "$periods" = "Begin End Begin End" ] &&
    pass "$arch: a 1 ms timer resolution while it runs, given back on a stop and at exit" ||
    fail "$arch: the timer resolution's calls: '$periods'"

  # Without OpenGL (a display with no GLX) the panel says why; the rest works.
  Xvfb :77 -screen 0 1280x1024x24 -extension GLX >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=:77 wine "$bin/win32/trimbol.exe" &
  pid=$!
  probe wait >/dev/null
  said=$(probe paneltext)
  probe click
  sleep 0.3
  step=$(probe step)
  probe exit
  wait $pid && status=0 || status=$?
  kill $xvfb
  [[ "$said" == "Панель не рисует: драйвер видеокарты не даёт OpenGL. Обновите драйвер видеокарты или откройте страницу Тримбола в браузере ("*" failed, error "*")." ]] && [ "$step" -gt 0 ] &&
    [ $status -eq 0 ] && pass "$arch: without OpenGL the panel says so: $said" ||
    fail "$arch: without OpenGL the panel says '$said', step $step, status $status"
  export LANG=C.UTF-8

  # The files as Explorer shows them: each program's version, product and maker, the
  # installer's too; the zip's README plain text for Windows (UTF-8 with its mark, CRLF, both
  # languages) beside the licence.
  for file in "$bin/win32/trimbol.exe" "$bin/cli/trimbol-table.exe" "$bin/cli/trimbol-plot.exe" \
    "$out/trimbol-$version-setup-$arch.exe"; do
    info=$(wine "$bin/win32/trimbol-probe.exe" version "$(winepath -w "$file")" | tr -d '\r' | head -3 | paste -sd'|')
    [[ "$info" == *"|$version|The Trimbol developers" ]] &&
      pass "$arch $(basename "$file"): version info $info" ||
      fail "$arch $(basename "$file"): version info '$info'"
  done
  # Each program says it is for Windows 7 to 11 and needs no administrator: the headers' version
  # 6.1, the manifest's supported systems and execution level.
  for file in "$bin/win32/trimbol.exe" "$bin/cli/trimbol-table.exe" "$bin/cli/trimbol-plot.exe"; do
    header=$("$arch-w64-mingw32-objdump" -p "$file" |
      sed -n 's/^Major\(OSystem\|Subsystem\)Version\s*\([0-9]*\)$/\2/p; s/^Minor\(OSystem\|Subsystem\)Version\s*\([0-9]*\)$/\2/p' | paste -sd.)
    manifest=$("$arch-w64-mingw32-windres" -i "$file" -J coff -O rc 2>/dev/null | tr -d '"\n ')
    ids=0
    for id in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
      1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
      [[ "$manifest" == *"supportedOSId={$id}"* ]] && ids=$((ids + 1))
    done
    [ "$header" = "6.1.6.1" ] && [ $ids = 4 ] && [[ "$manifest" == *"level=asInvokeruiAccess=false"* ]] &&
      pass "$arch $(basename "$file"): for Windows 7 to 11, as the invoker" ||
      fail "$arch $(basename "$file"): header versions $header, $ids of 4 systems, level: $(grep -o 'level=[a-zA-Z]*' <<<"$manifest")"
  done
  icons=$(wine "$bin/win32/trimbol-probe.exe" icons "$(winepath -w "$bin/win32/trimbol.exe")" | tr -d '\r')
  [ "$icons" = "16 24 32 48 256" ] && pass "$arch: the icon has its images at 16, 24, 32, 48 and 256 pixels" ||
    fail "$arch: the icon's images: '$icons'"
  unzip -o -q "$out/trimbol-$version-windows-$arch.zip" README.txt LICENSE.txt -d "$work/zip"
  readme=$work/zip/README.txt
  if [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
    [ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] &&
    grep -q "Тримбол $version для Windows" "$readme" && grep -q "Trimbol $version for Windows" "$readme" &&
    [ -s "$work/zip/LICENSE.txt" ]; then
    pass "$arch: the zip's README.txt is UTF-8 with its mark, CRLF, Russian and English"
  else
    fail "$arch: the zip's README.txt: $(head -c 40 "$readme" | od -c | head -2 | tr '\n' ' ')"
  fi
  rm -rf "$work/zip"

  # trimbol-table.exe into a pipe its reader closes: it ends quietly, as on Linux.
  message=$(wine "$bin/cli/trimbol-table.exe" --ticks 1000000 2>&1 >/dev/full | head -c 200) || true
  quiet=$( { wine "$bin/cli/trimbol-table.exe" --ticks 1000000 2>"$work/pipe.err" | head -1 >/dev/null; } ; cat "$work/pipe.err")
  [ -z "$quiet" ] && [[ "$message" == "trimbol-table: cannot write the table to standard output: "* ]] &&
    pass "$arch trimbol-table.exe: quiet into a closed pipe, a full disk said" ||
    fail "$arch trimbol-table.exe: into a closed pipe '$quiet', into a full disk '$message'"

  # The installer, silently, in the system's language (the shortcut's name and the uninstall
  # entry's); the installed program starts; the uninstaller removes it and the shortcut.
  installed="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Programs/Trimbol"
  menu="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  for run in "ru_RU.UTF-8|Тримбол" "en_US.UTF-8|Trimbol"; do
    IFS='|' read -r lang name <<<"$run"
    export LANG=$lang
    wine "$out/trimbol-$version-setup-$arch.exe" /S
    wineserver -w
    if [ -f "$installed/trimbol.exe" ] && [ -f "$installed/uninstall.exe" ]; then
      # Exported by regedit in UTF-16, whatever the console's code page.
      rm -f "$work/entry.reg"
      wine regedit /E "$(winepath -w "$work/entry.reg")" \
        'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trimbol'
      entry=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n 's/^"DisplayName"="\(.*\)"$/\1/p')
      [ -f "$menu/$name.lnk" ] && [ "$entry" = "$name" ] &&
        pass "$arch $lang: the installer names the shortcut and the entry $name" ||
        fail "$arch $lang: shortcut $(ls "$menu" | paste -sd,), entry '$entry', want $name"
      # The entry's publisher, and its size in KB as the files' (within a KB a file).
      publisher=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n 's/^"Publisher"="\(.*\)"$/\1/p')
      size=$(( 16#$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n 's/^"EstimatedSize"=dword:\(.*\)$/\1/p') ))
      files=$(( $(du -cb "$installed"/* | tail -1 | cut -f1) / 1024 ))
      [ "$publisher" = "The Trimbol developers" ] && [ $((size - files)) -le 8 ] &&
        [ $((files - size)) -le 8 ] &&
        pass "$arch $lang: the entry names its publisher and its size ($size KB)" ||
        fail "$arch $lang: the entry's publisher '$publisher', size $size KB, the files $files KB"
      wine "$installed/trimbol.exe" &
      pid=$!
      wine "$bin/win32/trimbol-probe.exe" wait >/dev/null
      # While it runs, a silent install over it and a silent uninstall both refuse with status
      # 2 and change nothing.
      touch -d '2001-01-01' "$installed/trimbol-table.exe"
      status=0
      wine "$out/trimbol-$version-setup-$arch.exe" /S || status=$?
      # (No wineserver -w here: it would wait for the running program to end.)
      # Run in place (_?=) to give its status: a copy in the temporary folder otherwise does
      # the work after the started one has ended. Plain /S must change nothing either.
      unstatus=0
      wine "$installed/uninstall.exe" /S "_?=$(winepath -w "$installed")" || unstatus=$?
      wine "$installed/uninstall.exe" /S
      sleep 2
      if [ "$status" = 2 ] && [ "$unstatus" = 2 ] &&
        [ "$(stat -c %Y "$installed/trimbol-table.exe")" = "$(date -d 2001-01-01 +%s)" ] &&
        [ -f "$installed/trimbol.exe" ] && [ -f "$menu/$name.lnk" ]; then
        pass "$arch $lang: over the running program, install and uninstall refuse and change nothing"
      else
        fail "$arch $lang: over the running program: install $status, uninstall $unstatus, $(ls "$installed" | paste -sd,)"
      fi
      wine "$bin/win32/trimbol-probe.exe" exit
      wait $pid && pass "$arch $lang: the installed program starts and ends" ||
        fail "$arch $lang: the installed program"
      wine "$installed/uninstall.exe" /S
      wineserver -w
      sleep 2
      [ ! -e "$installed/trimbol.exe" ] && [ ! -e "$menu/$name.lnk" ] &&
        pass "$arch $lang: the uninstaller removes it and its shortcut" ||
        fail "$arch $lang: after the uninstaller: $(ls "$installed" "$menu" 2>&1 | paste -sd' ')"
    else
      fail "$arch $lang: the installer left no $installed/trimbol.exe"
    fi
  done
  export LANG=C.UTF-8

  # One install wherever it is (issue 51's checks, a block of their own): an install in a
  # folder of one's own is updated there, and refused while any of its programs runs with
  # nothing written; a change of language leaves one shortcut; an older version asks, /S
  # refuses it but with /DOWNGRADE; run in place, the uninstaller leaves only itself.
  entry_of() {
    rm -f "$work/entry.reg"
    wine regedit /E "$(winepath -w "$work/entry.reg")" \
      'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trimbol' >/dev/null 2>&1 || true
    [ ! -f "$work/entry.reg" ] || iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
      sed -n "s/^\"$1\"=\"\(.*\)\"$/\1/p" | sed 's/\\\\/\\/g'
  }
  # Each file's modification time, to tell a file written from one left alone.
  times_of() { stat -c '%n %Y' "$1"/* 2>/dev/null | sed "s|^$1/||" | paste -sd' '; }
  setup=$out/trimbol-$version-setup-$arch.exe
  newer_version=$((${version%%.*} + 1)).0
  newer=$work/trimbol-$newer_version-setup-$arch.exe
  makensis -V2 -DARCH="$arch" -DVERSION="$newer_version" -DSOURCE="$bin/stage" \
    -DLICENCE="$bin/licence-page.txt" -DOUTPUT="$newer" "$(dirname "$0")/../../win32/installer.nsi" >/dev/null
  custom_win='C:\Школа\Тримбол'
  custom=$WINEPREFIX/drive_c/Школа/Тримбол
  # (English in the C locale: wine reads a command line in the locale's character set, and
  # en_US.UTF-8 may be missing.)
  export LANG=C.UTF-8
  wine "$setup" /S "/D=$custom_win"
  wineserver -w
  export LANG=ru_RU.UTF-8
  wine "$custom/trimbol.exe" &
  pid=$!
  probe wait >/dev/null
  running=0
  wine "$setup" /S || running=$?
  probe exit
  wait $pid || true
  touch -d 2001-01-01 "$custom"/*
  old_times=$(times_of "$custom")
  updated=0
  wine "$setup" /S || updated=$?
  wineserver -w
  shortcuts=$(cd "$menu" && ls -- *.lnk 2>/dev/null | paste -sd,)
  [ "$running" = 2 ] && [ "$updated" = 0 ] && [ "$(times_of "$custom")" != "$old_times" ] &&
    [ "$(stat -c %Y "$custom/trimbol-plot.exe")" != "$(date -d 2001-01-01 +%s)" ] &&
    [ ! -e "$installed" ] && [ "$(entry_of InstallLocation)" = "$custom_win" ] &&
    pass "$arch: an install in $custom_win is refused while it runs (2), then updated there" ||
    fail "$arch: in $custom_win: running $running, update $updated, default folder $(ls "$installed" 2>&1 | paste -sd,), entry '$(entry_of InstallLocation)'"
  [ "$shortcuts" = "Тримбол.lnk" ] && pass "$arch: English, then Russian, leaves one shortcut: $shortcuts" ||
    fail "$arch: English, then Russian: shortcuts $shortcuts"

  # A running trimbol-table.exe holds its file: a newer installer and an in-place uninstall
  # refuse with 2 before their first write or removal.
  wine "$custom/trimbol-table.exe" --ticks 1000000000 >/dev/null &
  table_pid=$!
  sleep 2
  touch -d 2001-01-01 "$custom"/*
  old_times=$(times_of "$custom")
  upgrade=0
  wine "$newer" /S || upgrade=$?
  removal=0
  wine "$custom/uninstall.exe" /S "_?=$custom_win" || removal=$?
  kill "$table_pid"
  wait "$table_pid" || true
  [ "$upgrade" = 2 ] && [ "$removal" = 2 ] && [ "$(times_of "$custom")" = "$old_times" ] &&
    [ "$(entry_of DisplayVersion)" = "$version" ] && [ -f "$menu/Тримбол.lnk" ] &&
    pass "$arch: while trimbol-table.exe runs, an update and an uninstall refuse and change nothing" ||
    fail "$arch: while trimbol-table.exe runs: update $upgrade, uninstall $removal, entry $(entry_of DisplayVersion), $(times_of "$custom")"

  # An older version over a newer one: refused under /S (2, nothing written), /DOWNGRADE
  # lets it.
  wine "$newer" /S
  wineserver -w
  touch -d 2001-01-01 "$custom"/*
  old_times=$(times_of "$custom")
  refused=0
  wine "$setup" /S || refused=$?
  wineserver -w
  kept="$(entry_of DisplayVersion) $([ "$(times_of "$custom")" = "$old_times" ] && echo unchanged || echo written)"
  told=0
  wine "$setup" /S /DOWNGRADE || told=$?
  wineserver -w
  [ "$refused" = 2 ] && [ "$kept" = "$newer_version unchanged" ] && [ "$told" = 0 ] &&
    [ "$(entry_of DisplayVersion)" = "$version" ] &&
    pass "$arch: $version over $newer_version is refused under /S (2), installed with /DOWNGRADE" ||
    fail "$arch: $version over $newer_version: /S $refused ($kept), /DOWNGRADE $told, entry $(entry_of DisplayVersion)"

  # Told another folder (/D=), the install moves there: one install is left.
  moved_win='C:\Лаборатория\Тримбол'
  moved=$WINEPREFIX/drive_c/Лаборатория/Тримбол
  wine "$setup" /S "/D=$moved_win"
  wineserver -w
  [ -f "$moved/trimbol.exe" ] && [ ! -e "$custom" ] && [ "$(entry_of InstallLocation)" = "$moved_win" ] &&
    pass "$arch: installed with /D=$moved_win, the install moves there" ||
    fail "$arch: with /D=$moved_win: $(ls "$moved" 2>&1 | paste -sd,); left in $custom_win: $(ls "$custom" 2>&1 | paste -sd,)"

  # Run in place, the uninstaller removes all but itself, the shortcut and the entry; 0.
  removal=0
  wine "$moved/uninstall.exe" /S "_?=$moved_win" || removal=$?
  wineserver -w
  left=$(ls "$moved" | paste -sd,)
  [ "$removal" = 0 ] && [ "$left" = uninstall.exe ] && [ -z "$(cd "$menu" && ls -- *.lnk 2>/dev/null)" ] &&
    [ -z "$(entry_of DisplayName)" ] &&
    pass "$arch: an in-place uninstall leaves only uninstall.exe, says 0" ||
    fail "$arch: an in-place uninstall: status $removal, left '$left', shortcuts $(ls "$menu"), entry '$(entry_of DisplayName)'"
  rm -rf "$WINEPREFIX/drive_c/Школа" "$WINEPREFIX/drive_c/Лаборатория"
  export LANG=C.UTF-8

  # The installer shows the program's icon (its images the program's, byte for byte), is
  # sharp at any scale (dpiAware), and its licence page has each paragraph on one line for the
  # page to wrap.
  icon_images() {
    "$arch-w64-mingw32-windres" -i "$1" -J coff -O rc 2>/dev/null | awk '
      /RT_ICON \*\// { on = 1; image = ""; next }
      on && /^END/ { print image; on = 0; next }
      on && !/BEGIN/ { gsub(/[ ,]/, ""); image = image $0 }' | sort | md5sum
  }
  [ "$(icon_images "$setup")" = "$(icon_images "$bin/win32/trimbol.exe")" ] &&
    grep -aq '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' "$setup" &&
    pass "$arch: the installer has the program's icon and is DPI-aware" ||
    fail "$arch: the installer's icon or its dpiAware"
  # The README states the installer's size within 5%.
  stated=$(tr '\n' ' ' <"$(dirname "$0")/../../README.md" |
    sed -n 's/.*setup-x86_64\.exe`, about \([0-9]*\) KB, the i686 one about \([0-9]*\) KB.*/\1 \2/p')
  [ "$arch" = x86_64 ] && stated=${stated% *} || stated=${stated#* }
  actual=$(( $(stat -c %s "$setup") / 1024 ))
  [ -n "$stated" ] && [ $(( (actual - stated) * 20 )) -le "$stated" ] && [ $(( (stated - actual) * 20 )) -le "$stated" ] &&
    pass "$arch: the README's installer size, about $stated KB, is its size ($actual KB)" ||
    fail "$arch: the README says the installer is about '$stated' KB; it is $actual KB"
  paragraphs=$(awk 'BEGIN { RS = "" } END { print NR }' "$(dirname "$0")/../../LICENSE")
  [ "$(tr -d '\r' <"$bin/licence-page.txt" | grep -c .)" = "$paragraphs" ] &&
    [ "$(tr -s '\r\n ' '   ' <"$bin/licence-page.txt" | sed 's/ $//')" = "$(tr -s '\n ' '  ' <"$(dirname "$0")/../../LICENSE" | sed 's/ $//')" ] &&
    pass "$arch: the licence page has LICENSE's $paragraphs paragraphs, one line each" ||
    fail "$arch: the licence page's text is not LICENSE's paragraphs"
done

# On 32-bit Windows the 64-bit installer refuses, naming the one to take (status 2 under /S,
# nothing installed), and that one installs.
prefix32=$out/wineprefix32
if [ ! -f "$prefix32/system.reg" ]; then
  WINEARCH=win32 WINEPREFIX=$prefix32 wine wineboot -i >/dev/null 2>&1
  WINEPREFIX=$prefix32 wineserver -w
fi
installed32="$prefix32/drive_c/users/${USER:-$(id -un)}/AppData/Local/Programs/Trimbol"
status=0
WINEPREFIX=$prefix32 wine "$out/trimbol-$version-setup-x86_64.exe" /S || status=$?
WINEPREFIX=$prefix32 wineserver -w
refused=$([ -e "$installed32/trimbol.exe" ] && echo installed || echo nothing)
WINEPREFIX=$prefix32 wine "$out/trimbol-$version-setup-i686.exe" /S
WINEPREFIX=$prefix32 wineserver -w
[ $status -eq 2 ] && [ "$refused" = nothing ] && [ -f "$installed32/trimbol.exe" ] &&
  pass "on 32-bit Windows the x86_64 installer refuses (status 2) and the i686 one installs" ||
  fail "on 32-bit Windows: the x86_64 installer status $status, $refused; the i686 one: $(ls "$installed32" 2>&1)"
WINEPREFIX=$prefix32 wine "$installed32/uninstall.exe" /S 2>/dev/null || true
WINEPREFIX=$prefix32 wineserver -w

[ $failures -eq 0 ] || { echo "wine_test: $failures failed" >&2; exit 1; }
echo "wine_test: every check passed"
