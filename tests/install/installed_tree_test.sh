#!/usr/bin/env bash
# An installed tree works wherever it ends up: `cmake --install` below a
# DESTDIR, the tree moved elsewhere as a whole, then the program started
# from another folder must find its data folder, packs and help page from
# its own location.
#   usage: installed_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/scuffler-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/scuffler > /dev/null
[ -x "$work/dest/opt/scuffler/games/scuffler" ] || fail "DESTDIR was not honoured"
mv "$work/dest/opt/scuffler" "$work/moved"
tree="$work/moved"

for file in games/scuffler games/scuffler-launcher share/doc/scuffler/readme.htm \
            share/applications/scuffler.desktop share/applications/scuffler-launcher.desktop \
            share/icons/hicolor/16x16/apps/scuffler.png share/icons/hicolor/256x256/apps/scuffler-launcher.png \
            share/man/man6/scuffler.6 share/man/man6/scuffler-launcher.6 \
            share/xscreensaver/config/scuffler.xml lib/scuffler/scuffler-audio.so; do
  [ -e "$tree/$file" ] || fail "the install has no $file"
done
ls "$tree"/lib/scuffler/*.pk0 > /dev/null || fail "the install has no head pack"
for desktop in "$tree"/share/applications/*.desktop; do
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$tree/games/${exec_line%% *}" ] || fail "$desktop starts '$exec_line', which the install does not have"
done

mkdir -p "$work/config/Quernwick" "$work/elsewhere"
printf '"Fullscreen"=dword:00000000\n' > "$work/config/Quernwick/Scuffler3D.reg"
cd "$work/elsewhere"
set +e
output=$(XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
         SCUFFLER_EXIT_AFTER_SECONDS=2 timeout -k 5 60 "$tree/games/scuffler" /R 2>&1)
status=$?
set -e
[ $status -eq 0 ] || fail "the moved program ended with $status: $output"
grep -q 'state Splash' <<< "$output" || fail "the moved program never reached the splash: $output"
if grep -q 'Error' <<< "$output"; then fail "the moved program reported an error: $output"; fi
echo "installed tree at $tree runs from $work/elsewhere"
