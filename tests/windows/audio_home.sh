#!/usr/bin/env bash
# Gives a Windows sound test under Wine a home inside the test's own folder,
# whose .asoundrc is the ALSA device Wine plays into: "heard", ALSA's file
# plugin writing heard.wav beside it (the plug in front makes the file plain
# 16-bit PCM, whatever Wine mixes), or "no-device", a card that is not there.
#   audio_home.sh heard|no-device <command> [arguments...]
set -u
device=$1
shift
own=$SCUFFLER_TEST_FOLDER
mkdir -p "$own/home"
case $device in
  heard)
    printf '%s\n' 'pcm.!default { type plug; slave { pcm "heard"; format S16_LE; rate 44100; channels 2 } }' \
      "pcm.heard { type file; slave.pcm \"null\"; file \"$own/heard.wav\"; format \"wav\" }" > "$own/home/.asoundrc" ;;
  no-device)
    printf '%s\n' 'pcm.!default { type hw; card 99 }' 'ctl.!default { type hw; card 99 }' > "$own/home/.asoundrc" ;;
  *) echo "audio_home.sh: no device called $device" >&2; exit 2 ;;
esac
# The Windows program sees the build machine's root as Z:.
export HOME=$own/home SCUFFLER_TEST_RECORDING=Z:$own/heard.wav SCUFFLER_TEST_FOLDER=Z:$own
exec "$@"
