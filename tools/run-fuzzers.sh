#!/usr/bin/env bash
# Runs every libFuzzer target of the clang build for a bounded time each.
#   tools/run-fuzzers.sh <clang build folder> <seconds per target>
#
# Each target starts from its checked-in seeds plus real files at their
# real sizes: the generated models and pictures of that build, and the
# resource scripts of the source tree. Its size cap admits all of them.
# Any sanitizer report (memory error or undefined behaviour) fails the run.
# Corpora, seeds and logs live in a temporary folder of the run's own; it
# is removed when every target passes, and kept, with the input that failed,
# when one does not.
set -eu
build=$1; seconds=$2
shopt -s nullglob globstar
work=$(mktemp -d "${TMPDIR:-/tmp}/scuffler-fuzz.XXXXXXXX")

# Largest input each target is given.
max_len() {
  case $1 in
    ms3d_loader) echo 131072 ;;     # the 67 KB fighter skeleton and the part models
    bitmap_reader) echo 262144 ;;   # every generated picture up to 256 KB
    wave_reader) echo 131072 ;;     # the generated sounds up to 128 KB
    resource_script) echo 16384 ;;
    settings_file) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

# Real files for a target, copied into a seed folder of the build.
real_seeds() {
  local name=$1 out=$2 limit f files=()
  limit=$(max_len "$name")
  case $name in
    ms3d_loader) files=("$build"/content/**/*.ms3d) ;;
    bitmap_reader) files=("$build"/content/**/*.bmp) ;;
    wave_reader) files=("$build"/content/**/*.wav) ;;
    resource_script) files=(resources/*.rc packs/*/*.rc) ;;
  esac
  rm -rf "$out"; mkdir -p "$out"
  for f in "${files[@]}"; do
    [ "$(stat -c %s "$f")" -le "$limit" ] && cp "$f" "$out/$(echo "${f#"$build"/}" | tr / _)"
  done
  return 0
}

fuzzers=("$build"/fuzz/fuzz_*)
[ ${#fuzzers[@]} -eq 0 ] && { echo "no fuzz targets built"; exit 0; }
passed=0
summary=()
for f in "${fuzzers[@]}"; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); target=${name#fuzz_}
  corpus="$work/corpus-$name"; mkdir -p "$corpus"
  real="$work/real-seeds-$name"; real_seeds "$target" "$real"
  args=("$corpus" "$real"); [ -d "tests/fuzz/seeds/$target" ] && args+=("tests/fuzz/seeds/$target")
  echo "fuzzing $name for ${seconds}s ($(ls "$real" | wc -l) real files as seeds)"
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
  "$f" -max_total_time="$seconds" -max_len="$(max_len "$target")" -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$work/$name-" \
    "${args[@]}" > "$work/$name.log" 2>&1 || {
      tail -n 60 "$work/$name.log"; echo "fuzzing: $passed passed, 1 failed ($name); its input and log are in $work"; exit 1; }
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/$name.log" | tail -n 1)
  summary+=("$name ${runs:-?} inputs")
  passed=$((passed + 1))
done
rm -rf "$work"
echo "fuzzing: $passed passed, 0 failed; $(IFS=,; echo "${summary[*]}" | sed 's/,/, /g')"
