#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a bounded time each.
set -eu
build=$1; seconds=$2
shopt -s nullglob
fuzzers=("$build"/fuzz/fuzz_*)
[ ${#fuzzers[@]} -eq 0 ] && { echo "no fuzz targets built"; exit 0; }
passed=0
for f in "${fuzzers[@]}"; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$build/fuzz/corpus-$name"; mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  echo "fuzzing $name for ${seconds}s"
  args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" \
    > "$build/fuzz/$name.log" 2>&1 || { tail -n 60 "$build/fuzz/$name.log"; echo "fuzzing: $passed passed, 1 failed"; exit 1; }
  passed=$((passed + 1))
done
echo "fuzzing: $passed passed, 0 failed"
