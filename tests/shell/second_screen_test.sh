#!/usr/bin/env bash
# A screensaver host runs one hack per X screen, the second with DISPLAY
# naming screen 1: there `scuffler --root` must draw on that screen's root
# window, at that screen's size.
#   usage: second_screen_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/scuffler-screens.XXXXXX)
server=0
cleanup() {
  [ "$server" -gt 0 ] && kill "$server" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/out.log" ] && grep -v 'probe frame' "$work/out.log" | tail -15 >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -screen 1 800x600x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
mkdir -p "$work/frames" "$work/config"
set +e
DISPLAY=":$(head -1 "$work/display").1" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" SCUFFLER_EXIT_AFTER_SECONDS=3 SCUFFLER_CAPTURE="$work/frames" \
  timeout -k 5 60 "$build/scuffler" --root > "$work/out.log" 2>&1
status=$?
set -e
[ $status -eq 0 ] || fail "the hack on screen 1 ended with $status"
[ -s "$work/frames/Splash.ppm" ] || fail "the hack on screen 1 never drew its splash"
size=$(head -c 20 "$work/frames/Splash.ppm" | sed -n 2p)
[ "$size" = "800 600" ] || fail "the hack drew $size, not screen 1's 800 x 600"
echo "the hack drew on screen 1 at $size"
