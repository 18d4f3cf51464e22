#!/usr/bin/env bash
# The screensaver (/s) under Wine beside the Linux build: the time from
# starting the program to its first drawn frame, seen from outside (the run
# probe's first-frame line), and its CPU time per second of wall time once
# the fight runs. Both run on one private X server at 1024 x 768, in
# alternating rounds, so that the load of a shared machine falls on both
# alike. Under Wine the CPU is that of every process of the prefix (the
# program, the Wine server and Wine's own services); the prefix is a copy of
# the Windows build's, linked in file by file.
#
#   wine_screensaver.sh <build> <build-win> [rounds]
set -u
build=$(realpath "$1") build_win=$(realpath "$2") rounds=${3:-3}
settle=6 watch=10
unset SDL_VIDEODRIVER  # the Linux build, too, on the X server

work=$(mktemp -d "${TMPDIR:-/tmp}/scuffler-wine-bench.XXXXXX")
# The run's own prefix is linked in file by file beside the shared one: hard
# links do not cross into a temporary folder on another file system.
prefix=$(mktemp -d "$build_win/wine-prefix-bench.XXXXXX")
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null
  WINEPREFIX=$prefix wineserver -k 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work" "$prefix"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

# Wine rewrites its registry files in place: those are copies.
WINEPREFIX=$build_win/wine-prefix wineserver -w
cp -al "$build_win/wine-prefix/." "$prefix/"
for reg in "$build_win"/wine-prefix/*.reg; do cp --remove-destination "$reg" "$prefix/"; done
mkdir -p "$work/config" "$work/data" "$work/home"
# ALSA's null device, so that both builds run with sound.
printf 'pcm.!default { type null }\n' > "$work/home/.asoundrc"
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data ALSOFT_DRIVERS=null

now_ms() { echo $(($(date +%s%N) / 1000000)); }
ticks_per_second=$(getconf CLK_TCK)

# CPU ticks of the processes named, and under Wine of every process of the prefix.
cpu_ticks() {
  local total=0 pid fields
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    read -r -a fields < <(sed 's/^.*) //' "/proc/$pid/stat")
    total=$((total + fields[11] + fields[12]))
  done
  echo $total
}
prefix_pids() {
  local p
  for p in /proc/[0-9]*; do
    grep -qz "^WINEPREFIX=$WINEPREFIX\$" "$p/environ" 2> /dev/null && echo "${p#/proc/}"
  done
}

# run <label> <command...>: prints "<label> first-frame <ms> cpu <percent>"
run() {
  local label=$1
  shift
  local log=$work/$label.log start first pid pids before after
  : > "$log"
  start=$(now_ms)
  SCUFFLER_EXIT_AFTER_SECONDS=$((settle + watch + 2)) HOME=$work/home "$@" /s > "$log" 2>&1 &
  pid=$!
  for _ in $(seq 600); do grep -q 'first-frame' "$log" && break; sleep 0.01; done
  first=$(($(now_ms) - start))
  sleep "$settle"
  if [ "$label" = wine ]; then pids=$(prefix_pids); else pids=$pid; fi
  before=$(cpu_ticks $pids)
  sleep "$watch"
  after=$(cpu_ticks $pids)
  wait "$pid"
  WINEPREFIX=$prefix wineserver -w 2> /dev/null
  awk -v l="$label" -v f="$first" -v t=$((after - before)) -v hz="$ticks_per_second" -v w="$watch" \
    'BEGIN { printf "%-6s first-frame %5d ms  cpu %5.1f %% of a core\n", l, f, 100 * t / hz / w }'
}

echo "== wine_screensaver: /s at 1024 x 768, $rounds rounds, CPU over ${watch} s after ${settle} s"
for ((round = 1; round <= rounds; round++)); do
  run linux "$build/scuffler"
  run wine wine "$build_win/Scuffler.scr"
done
