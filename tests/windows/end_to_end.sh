#!/usr/bin/env bash
# The Windows program under Wine, as a user meets it, on the private X
# server xvfb-run gives this script. Screenshots stay in <shots>.
#
#   end_to_end.sh <case> <build-win folder> <preview host.exe> <shots folder>
#
# SCUFFLER_REVIEW_SCREENS, when set, names the shots folder instead.
#
# Cases: saver (a fade-in, then a moving fight, ended by the mouse), preview
# (a window inside a host's, ended with it), game (the menu ring turned by
# its keys and by a controller plugged in while it runs, a second copy
# raising the first), cut-pack (a cut-short pack left out, the rest
# playing in the display mode the settings ask for, which is given back at
# the end).
set -u
case_name=$1 build=$2 host=$3 shots=${SCUFFLER_REVIEW_SCREENS:-$4}
mkdir -p "$shots"
work=$(mktemp -d "${TMPDIR:-/tmp}/scuffler-wine-$case_name.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

shot() { import -window root "$shots/$case_name-$1.png" || fail "no screenshot"; }

# Mean brightness of a screenshot (or of a region "WxH+X+Y" of it), 0..1.
brightness() {
  local crop=()
  [ -n "${2:-}" ] && crop=(-crop "$2")
  convert "$shots/$case_name-$1.png" "${crop[@]}" -colorspace gray -format '%[fx:mean]' info:
}

# compare writes large counts as 1.2e+06; awk reads both forms.
differing_pixels() {
  compare -metric AE "$shots/$case_name-$1.png" "$shots/$case_name-$2.png" null: 2>&1 | awk '{ printf "%d", $1 }'
}

is_lit() { awk -v b="$1" 'BEGIN { exit !(b > 0.05) }'; }

# Whether a visible top-level window of class $1 and title $2 is up.
has_window() {
  wine "$(dirname "$host")/top_windows.exe" | tr -d '\r' | grep -qx "$1 $2"
}

# The size of Wine's own desktop, as "<width>x<height>".
desktop_size() {
  xdotool search --name 'Wine desktop' getwindowgeometry 2>/dev/null | awk '/Geometry/ { print $2; exit }'
}

# Waits up to $2 seconds for process $1 to end.
ends_within() {
  local pid=$1 limit=$2
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

start() {  # start <log> <arguments...>: runs Scuffler.scr of $program_folder
  local log=$1
  shift
  wine "$program_folder/Scuffler.scr" "$@" > "$log" 2>&1 &
  pids+=($!)
  last_pid=$!
}

program_folder=$build
# Each case starts from no settings, so the defaults hold.
wine reg delete 'HKCU\Software\Quernwick\Scuffler3D' /f > /dev/null 2>&1

case $case_name in
saver)
  mkdir -p "$work/frames"
  SCUFFLER_CAPTURE="Z:$work/frames" start "$work/saver.log" /s
  sleep 8; shot 8s
  sleep 6; shot 14s
  # The fight's first frame, and the one a second later, as drawn.
  for frame in ScreensaverDemo-first ScreensaverDemo; do
    convert "$work/frames/$frame.ppm" "$shots/$case_name-$frame.png" || fail "no $frame frame: $(cat "$work/saver.log")"
  done
  early=$(brightness ScreensaverDemo-first) later=$(brightness ScreensaverDemo)
  awk -v e="$early" -v l="$later" 'BEGIN { exit !(e < l / 2) }' ||
    fail "the fight did not fade in from black (brightness $early at first, $later a second later)"
  is_lit "$(brightness 8s)" || fail "the screensaver drew nothing"
  has_window WindowsScreenSaverClass 'Scuffler 3D' || fail "no screensaver window of its class"
  moved=$(differing_pixels 8s 14s)
  [ "$moved" -gt 10000 ] || fail "the fight did not move between 8 s and 14 s ($moved pixels differ)"
  xdotool mousemove 200 200; sleep 0.3; xdotool mousemove 260 260
  ends_within "$last_pid" 8 || fail "a mouse move did not end the screensaver"
  ;;
preview)
  wine "$host" "Z:$build/Scuffler.scr" 10 > "$work/host.log" 2>&1 &
  pids+=($!)
  host_pid=$!
  for ((i = 0; i < 100; i++)); do grep -q '^child' "$work/host.log" && break; sleep 0.1; done
  read -r _ x y w h < <(grep '^child' "$work/host.log" | tr -d '\r')
  [ -n "${h:-}" ] || fail "the host window did not come up: $(cat "$work/host.log")"
  sleep 8; shot 8s
  # Wine shows nothing that one process draws into another's window, so the
  # picture stays black here; what is checked is that the preview's own
  # window fills the host's child, and that it goes with the host.
  ends_within "$host_pid" 15 || fail "the host did not end"
  grep -q "^inside WindowsScreenSaverClass $w $h" "$work/host.log" || fail "no preview window inside the host's: $(cat "$work/host.log")"
  wait "$host_pid"
  status=$?
  [ $status -eq 0 ] || fail "the preview outlived its host window: $(cat "$work/host.log")"
  ;;
game)
  # The system's XInput is the test's controller, plugged in once the game
  # runs: the game must find it without a restart.
  system32=$WINEPREFIX/drive_c/windows/system32
  rm -f "$system32/xinput1_4.dll"
  cp "$build/tests/test-pad/xinput1_4.dll" "$system32/"
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;xinput1_4=n" SCUFFLER_TEST_PAD="Z:$work/pad"
  start "$work/game.log" /R
  sleep 10; shot menu
  is_lit "$(brightness menu)" || fail "the game drew nothing"
  window=$(xdotool search --name 'Scuffler' | head -n 1)
  [ -n "$window" ] || fail "no game window"
  has_window OpenGL 'Scuffler 3D' || fail "no game window of its class"
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key Right; sleep 1.5; shot right
  moved=$(differing_pixels menu right)
  [ "$moved" -gt 2000 ] || fail "the menu ring did not turn ($moved pixels differ)"
  echo 4 > "$work/pad"  # the controller comes, left held on its pad
  sleep 1.5; shot pad
  moved=$(differing_pixels right pad)
  [ "$moved" -gt 2000 ] || fail "the controller plugged in did not turn the ring ($moved pixels differ)"
  echo 0 > "$work/pad"
  first=$last_pid
  start "$work/second.log" /R
  ends_within "$last_pid" 15 || fail "a second copy kept running"
  kill -0 "$first" 2>/dev/null || fail "the first copy ended"
  xdotool key Escape
  ;;
cut-pack)
  # On Wine's own desktop, whose display modes switch as a display's do, the
  # settings ask for its 800 x 600 (mode 7 of a 1024 x 768 desktop); a
  # program kept open keeps the desktop after the screensaver has ended.
  printf '%s\n' REGEDIT4 '[HKEY_CURRENT_USER\Software\Wine\Explorer]' '"Desktop"="Default"' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' '"Default"="1024x768"' \
    '[HKEY_CURRENT_USER\Software\Quernwick\Scuffler3D]' '"SS VideoMode"=dword:00000007' > "$work/mode.reg"
  wine regedit /S "Z:$work/mode.reg" || fail "the settings were not stored"
  wineserver -w  # the desktop's kind is read when Wine starts anew
  wine notepad > /dev/null 2>&1 &
  pids+=($!)
  # Up before the screensaver, whose end another program's activation is.
  for ((i = 0; i < 100; i++)); do xdotool search --name Notepad > /dev/null 2>&1 && break; sleep 0.1; done
  program_folder=$work/program
  mkdir -p "$program_folder/gamedata" "$work/frames"
  cp "$build/Scuffler.scr" "$program_folder/"
  cp "$build"/gamedata/*.pk? "$program_folder/gamedata/"
  pack=$program_folder/gamedata/Lowers1.pk2
  truncate -s $(($(stat -c %s "$pack") / 2)) "$pack"
  SCUFFLER_CAPTURE="Z:$work/frames" start "$work/cut.log" /s
  sleep 10; shot 10s
  grep -q 'Lowers1.pk2: not a loadable library' "$work/cut.log" || fail "no word of the cut pack: $(cat "$work/cut.log")"
  kill -0 "$last_pid" 2>/dev/null || fail "the program ended"
  is_lit "$(brightness 10s)" || fail "nothing drawn with the other packs"
  drawn=$(head -c 20 "$work/frames/Splash.ppm" | sed -n 2p)
  [ "$drawn" = "800 600" ] || fail "the screensaver drew at ${drawn:-no size}, not in the 800 x 600 mode asked for"
  [ "$(desktop_size)" = 800x600 ] || fail "the display is at $(desktop_size), not 800 x 600"
  xdotool mousemove 200 200; sleep 0.3; xdotool mousemove 260 260
  ends_within "$last_pid" 8 || fail "a mouse move did not end the screensaver"
  [ "$(desktop_size)" = 1024x768 ] || fail "the display was left at $(desktop_size)"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
