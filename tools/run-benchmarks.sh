#!/usr/bin/env bash
# Runs every benchmark of the build and prints its figures; given the
# Windows build's folder too, where it has been made, the screensaver under
# Wine beside the Linux build.
set -eu
build=$1 build_win=${2:-}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
shopt -s nullglob
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
if [ -n "$build_win" ] && [ -f "$build_win/Scuffler.scr" ]; then
  "$(dirname "$0")/../bench/wine_screensaver.sh" "$build" "$build_win"
fi
