#!/usr/bin/env bash
# The program as an xscreensaver hack, end to end: Debian's xscreensaver on a
# private Xvfb starts `scuffler --root` in its own window, the hack draws
# there (its splash frame is read back), and the host's signal ends it.
#   usage: xscreensaver_host_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; [ -f "${log:-}" ] && tail -20 "$log" >&2; exit 1; }
command -v xscreensaver > /dev/null || fail "xscreensaver is missing (tools/install-deps.sh installs it)"

work=$(mktemp -d /tmp/scuffler-xss.XXXXXX)
chmod 755 "$work"
server=0
host=0
stop() {  # by process id, then for good when it lingers
  kill "$1" 2> /dev/null || return 0
  for _ in $(seq 20); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2> /dev/null || true
}
cleanup() {
  [ "$host" -gt 0 ] && stop "$host"
  [ "$server" -gt 0 ] && stop "$server"
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the program with its data folder, which any user may run: the
# host refuses to start hacks as root, so a root test runs it as nobody.
mkdir -p "$work/app" "$work/home/.config" "$work/frames"
cp "$build/scuffler" "$work/app/"
cp -r "$build/gamedata" "$work/app/"
rm -f "$work/app/gamedata/hiscore.s3d"
cat > "$work/home/.xscreensaver" <<SETTINGS
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
mode: one
selected: 0
programs: "Scuffler 3D" $work/app/scuffler --root \\n\\
SETTINGS
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown -R nobody:nogroup "$work/home" "$work/frames"
  # A chroot whose top folder only root may enter runs nothing as another
  # user: the host cannot run here at all.
  if ! "${as[@]}" /bin/true 2> /dev/null; then
    echo "SKIPPED: no other user can run programs on this system, and xscreensaver refuses to run hacks as root"
    exit 77
  fi
fi

Xvfb -displayfd 3 -screen 0 1024x768x24 -ac -nolisten tcp 3> "$work/display" 2> /dev/null &
server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
log="$work/xscreensaver.log"
"${as[@]}" env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  SCUFFLER_CAPTURE="$work/frames" xscreensaver -no-splash -verbose --display "$DISPLAY" > "$log" 2>&1 &
host=$!  # setpriv and env replace themselves with xscreensaver

# On a busy machine the host may take many seconds before it answers.
for _ in $(seq 600); do timeout 5 xscreensaver-command -version > /dev/null 2>&1 && break; sleep 0.1; done
timeout 5 xscreensaver-command -activate > /dev/null 2>&1 || fail "xscreensaver did not answer"
hack=""
for _ in $(seq 150); do
  hack=$(pgrep -f "^$work/app/scuffler --root" || true)
  [ -n "$hack" ] && break
  sleep 0.1
done
[ -n "$hack" ] || fail "the host did not start the hack"
grep -q "forked \"$work/app/scuffler --root\".* on window" "$log" || fail "the host did not give the hack its window"

# The splash is the first thing the hack shows once its data is loaded.
for _ in $(seq 150); do [ -s "$work/frames/Splash.ppm" ] && break; sleep 0.1; done
[ -s "$work/frames/Splash.ppm" ] || fail "the hack never drew its splash"
size=$(head -c 20 "$work/frames/Splash.ppm" | sed -n 2p)
[ "$size" = "1024 768" ] || fail "the hack drew $size, not the host's 1024 x 768 window"
kill -0 "$hack" 2> /dev/null || fail "the hack ended by itself"

started=$(date +%s%N)
timeout 5 xscreensaver-command -deactivate > /dev/null 2>&1
gone=""
for _ in $(seq 500); do
  kill -0 "$hack" 2> /dev/null || { gone=$(date +%s%N); break; }
  sleep 0.01
done
[ -n "$gone" ] || fail "the hack outlived the host's signal"
grep -E "pid $hack.*(signal|crash|core)" "$log" && fail "the hack did not end cleanly"
echo "the host ended the hack $(( (gone - started) / 1000000 )) ms after deactivating"
timeout 5 xscreensaver-command -exit > /dev/null 2>&1 || true
