#!/usr/bin/env bash
# The screensaver on Wayland, end to end: Debian's weston, nested with its
# X11 back end inside a private Xvfb (its headless back end has no seat, so
# no pointer), with two outputs side by side, runs `scuffler /s` on SDL's
# Wayland driver. The compositor's first pointer-enter must not end the
# screensaver; the fight fills the first output and the second is black;
# moving the pointer over the second then ends it. `--root`, which needs an
# X11 window, says why it cannot run.
#   usage: wayland_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.log; do echo "--- $f" >&2; tail -15 "$f" >&2; done; exit 1; }
for tool in weston Xvfb xdotool xwininfo import convert; do
  command -v $tool > /dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/scuffler-wayland.XXXXXX)
chmod 700 "$work"
server=0
compositor=0
saver=0
stop() {
  kill "$1" 2> /dev/null || return 0
  for _ in $(seq 30); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2> /dev/null || true
}
cleanup() {
  [ "$saver" -gt 0 ] && stop "$saver"
  [ "$compositor" -gt 0 ] && stop "$compositor"
  [ "$server" -gt 0 ] && stop "$server"
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
x_display=":$(head -1 "$work/display")"

export XDG_RUNTIME_DIR="$work"
DISPLAY=$x_display weston --backend=x11-backend.so --socket=wayland-test --width=640 --height=480 --output-count=2 \
  --use-pixman --idle-time=0 > "$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do [ -S "$work/wayland-test" ] && break; sleep 0.1; done
[ -S "$work/wayland-test" ] || fail "weston did not start"
# Each output is a window of the X server; with no window manager both
# open at the top left, so the second is moved beside the first.
second=""
for _ in $(seq 50); do
  second=$(DISPLAY=$x_display xwininfo -root -children 2> /dev/null | awk '/"Weston Compositor - screen1"/ { print $1; exit }')
  [ -n "$second" ] && break
  sleep 0.1
done
[ -n "$second" ] || fail "weston opened no second output"
DISPLAY=$x_display xdotool windowmove "$second" 640 0
# The pointer rests on the first output, so the saver's window is entered
# at once.
DISPLAY=$x_display xdotool mousemove 320 240

mkdir -p "$work/config" "$work/frames"
run_saver() {
  env -u DISPLAY WAYLAND_DISPLAY=wayland-test SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SCUFFLER_EXIT_AFTER_SECONDS=60 SCUFFLER_CAPTURE="$work/frames" "$build/scuffler" "$@"
}

run_saver /s > "$work/saver.log" 2>&1 &
saver=$!
# The splash is the first thing it shows once its data is loaded.
for _ in $(seq 300); do [ -s "$work/frames/Splash.ppm" ] && break; kill -0 $saver 2> /dev/null || break; sleep 0.1; done
kill -0 $saver 2> /dev/null || fail "the screensaver ended by itself on Wayland"
[ -s "$work/frames/Splash.ppm" ] || fail "the screensaver never showed its splash"

# A second into the demo fight: the fight on the first output, black on
# the second (the desktop's grey background where it is left uncovered).
for _ in $(seq 300); do [ -s "$work/frames/ScreensaverDemo.ppm" ] && break; kill -0 $saver 2> /dev/null || break; sleep 0.1; done
[ -s "$work/frames/ScreensaverDemo.ppm" ] || fail "the screensaver never showed its demo fight"
DISPLAY=$x_display import -window root "$work/shot.png"
brightness() { convert "$work/shot.png" -crop "$1" -colorspace Gray -format '%[fx:mean]' info:; }
first=$(brightness 640x480+0+0)
other=$(brightness 640x480+640+0)
awk -v a="$first" -v b="$other" 'BEGIN { exit !(a > 0.05 && b < 0.02) }' ||
  fail "the outputs show brightness $first and $other, not the fight and black"

# A real move of the pointer, onto the second output, ends it.
DISPLAY=$x_display xdotool mousemove 900 300
sleep 0.2
DISPLAY=$x_display xdotool mousemove 1000 350
for _ in $(seq 100); do kill -0 $saver 2> /dev/null || break; sleep 0.1; done
kill -0 $saver 2> /dev/null && fail "moving the pointer did not end the screensaver"
wait $saver || fail "the screensaver ended with $? after the pointer moved"
saver=0

set +e
run_saver --root > "$work/root.log" 2>&1
status=$?
set -e
[ $status -eq 1 ] || fail "--root on Wayland ended with $status"
grep -q "needs an X11 display" "$work/root.log" || fail "--root on Wayland did not say why it cannot run"
echo "the screensaver covered both outputs on Wayland until the pointer moved (brightness $first and $other)"
