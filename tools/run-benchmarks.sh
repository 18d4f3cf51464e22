#!/usr/bin/env bash
# Runs every benchmark of the build and prints its figures.
set -eu
build=$1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
shopt -s nullglob
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
