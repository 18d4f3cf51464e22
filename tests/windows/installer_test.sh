#!/usr/bin/env bash
# Scuffler3D-Setup.exe under Wine, as a user meets it, in a Wine prefix of
# its own, on the private X server xvfb-run gives this script:
#
#   installer_test.sh <build-win folder> <native build folder> <shots folder>
#
# SCUFFLER_REVIEW_SCREENS, when set, names the shots folder instead.
#
# A silent install puts every file and value where it belongs; the
# installed launcher starts the installed game; Scuffler.scr /s from the
# system folder draws a fight; both dialogs are photographed at 100 and 200
# per cent beside the Linux build's; a silent uninstall leaves nothing of
# ours behind but the user's settings and high scores.
set -u
build=$1 host=$2 shots=${SCUFFLER_REVIEW_SCREENS:-$3}
mkdir -p "$shots"
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/scuffler-installer.XXXXXXXX") || exit 1
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wineserver -k 2>/dev/null
  wait 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
shot() { import -window root "$shots/$1.png" || fail "no screenshot $1"; }
# Waits up to $2 seconds for a window named $1 to be on screen.
window_appears() {
  for ((i = 0; i < $2 * 5; i++)); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
settle() { wineserver -w; }

rm -rf "$WINEPREFIX"
wineboot -i > /dev/null 2>&1 || fail "no Wine prefix"
drive="$WINEPREFIX/drive_c"
system="$drive/windows/system32"
program="$drive/Program Files/Quernwick/Scuffler"
key='HKCU\Software\Quernwick\Scuffler3D'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Scuffler3D'

# --- a silent install -------------------------------------------------------
wine "$build/Scuffler3D-Setup.exe" /S > /dev/null 2>&1
settle
menu=$(find "$drive/users" -path "*/Start Menu/Programs/Scuffler 3D" -type d | head -n 1)
[ -n "$menu" ] || fail "no Start menu folder"
for f in "$system/Scuffler.scr" "$program/ScufflerLauncher.exe" "$program/readme.htm" "$program/Uninstall.exe" \
         "$program/gamedata/scuffler-audio.dll" "$menu/Scuffler 3D.lnk" "$menu/Scuffler 3D Game.lnk" \
         "$menu/Scuffler 3D Help.lnk"; do
  [ -f "$f" ] || fail "not installed: $f"
done
packs=$(ls "$program/gamedata" | grep -c '\.pk[0-4]$')
[ "$packs" -eq "$(ls "$build/gamedata" | grep -c '\.pk[0-4]$')" ] || fail "$packs packs installed"
query() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$0 ~ n { sub(/.*REG_[A-Z]+ +/, ""); print }'; }
[ "$(query "$key" "EXE Path")" = 'C:\windows\system32\' ] || fail "EXE Path: $(query "$key" "EXE Path")"
[ "$(query "$key" "Install Path")" = 'C:\Program Files\Quernwick\Scuffler\' ] || fail "Install Path"
[ "$(query "$key" "Data Path")" = 'C:\Program Files\Quernwick\Scuffler\gamedata\' ] || fail "Data Path"
[ "$(query "$uninstall_key" DisplayName)" = "Scuffler 3D" ] || fail "not in the installed-programs list"
query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE | grep -qi 'scuffler.scr' || fail "not the current screensaver"

# --- the dialogs at 100 and 200 per cent, beside the Linux build's ----------
# Wine's own desktop window draws the title bars a window manager would.
dialog_shots() {  # <scale name> <dpi>
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f > /dev/null 2>&1
  settle
  wine explorer /desktop=settings,1200x1100 'C:\windows\system32\Scuffler.scr' /c > /dev/null 2>&1 &
  pids+=($!)
  window_appears "Wine desktop" 20 || fail "no desktop for the settings dialog at $1"
  sleep 4
  shot "windows-settings-$1"
  wineserver -k
  wait 2>/dev/null
  wine explorer /desktop=launcher,1200x1100 'C:\Program Files\Quernwick\Scuffler\ScufflerLauncher.exe' > /dev/null 2>&1 &
  pids+=($!)
  window_appears "Wine desktop" 20 || fail "no desktop for the launcher at $1"
  sleep 4
  shot "windows-launcher-$1"
  wineserver -k
  wait 2>/dev/null
}
dialog_shots 100 96
dialog_shots 200 192
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f > /dev/null 2>&1
if [ -x "$host/scuffler" ]; then
  for scale in 100:96 200:192; do
    IFS=: read -r name dpi <<< "$scale"
    echo "Xft.dpi: $dpi" | xrdb -merge
    XDG_CONFIG_HOME=$(mktemp -d) "$host/scuffler" /c > /dev/null 2>&1 &
    pids+=($!)
    window_appears "Scuffler 3D Screensaver Settings" 20 && sleep 1 && shot "linux-settings-$name"
    kill $! 2>/dev/null
    XDG_CONFIG_HOME=$(mktemp -d) "$host/scuffler-launcher" > /dev/null 2>&1 &
    pids+=($!)
    window_appears "Scuffler 3D Game Launcher" 20 && sleep 1 && shot "linux-launcher-$name"
    kill $! 2>/dev/null
  done
  echo "Xft.dpi: 96" | xrdb -merge
fi

# --- the installed launcher starts the installed game -----------------------
wine "C:\\Program Files\\Quernwick\\Scuffler\\ScufflerLauncher.exe" > /dev/null 2>&1 &
pids+=($!)
window_appears "Scuffler 3D Game Launcher" 20 || fail "the installed launcher did not open"
# Return presses "Play Game", the default button. On a busy machine a key
# sent before the dialog has the focus is lost, so while the launcher is
# still up and the game is not, it is focused and pressed again.
started=false
for ((try = 0; try < 6; try++)); do
  launcher=$(xdotool search --onlyvisible --name "Scuffler 3D Game Launcher" 2>/dev/null | head -n 1)
  if [ -n "$launcher" ]; then
    xdotool windowfocus "$launcher" 2>/dev/null
    xdotool key --clearmodifiers Return
  fi
  window_appears "^Scuffler 3D$" 5 && { started=true; break; }
done
$started || fail "the launcher did not start the game"
sleep 4
shot "installed-game"
[ "$(query "$key" Fullscreen)" = "0x1" ] || fail "the launcher saved no settings"
wineserver -k
wait 2>/dev/null

# --- the screensaver from the system folder draws a fight -------------------
wine "C:\\windows\\system32\\Scuffler.scr" /s > /dev/null 2>&1 &
pids+=($!)
sleep 10
shot "installed-saver-10s"
sleep 3
shot "installed-saver-13s"
# compare writes large counts as 1.2e+06; awk reads both forms.
moved=$(compare -metric AE "$shots/installed-saver-10s.png" "$shots/installed-saver-13s.png" null: 2>&1 | awk '{ printf "%d", $1 }')
[ "$moved" -gt 1000 ] 2>/dev/null || fail "the installed screensaver draws no moving fight ($moved pixels changed)"
wineserver -k
wait 2>/dev/null

# --- a silent uninstall -----------------------------------------------------
# The user's own: a setting the dialog wrote and the high scores.
wine reg add "$key" /v "SS Gore" /t REG_DWORD /d 0 /f > /dev/null 2>&1
printf 'scores' > "$program/gamedata/hiscore.s3d"
wine "C:\\Program Files\\Quernwick\\Scuffler\\Uninstall.exe" /S > /dev/null 2>&1
settle
[ ! -e "$system/Scuffler.scr" ] || fail "Scuffler.scr left behind"
[ ! -e "$menu" ] || fail "the Start menu folder left behind"
left=$(cd "$program" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./gamedata/hiscore.s3d " ] || fail "left behind: $left"
for value in "EXE Path" "Install Path" "Data Path"; do
  [ -z "$(query "$key" "$value")" ] || fail "$value left behind"
done
[ "$(query "$key" "SS Gore")" = "0x0" ] || fail "the user's settings were taken away"
wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "still in the installed-programs list"
query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE | grep -qi scuffler && fail "still the current screensaver"
echo "installer: all well"
