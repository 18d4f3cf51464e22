#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Does nothing when every package is already present. xfonts-base holds the
# X core fonts message boxes are drawn with.
set -eu
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev
  libfltk1.3-dev libopenal-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev
  libfreetype-dev zlib1g-dev xvfb xauth x11-utils x11-xserver-utils xdotool fonts-dejavu-core fonts-dejavu-extra fluid
  xfonts-base
  dpkg-dev lintian appstream  # `make deb` and its test: library versions, the package's checks, the metainfo
  lame  # test-only: encodes the music tests' MP3 fixtures
  nsis zip  # the Windows installer and the zip beside it
  libxdamage-dev xscreensaver xscreensaver-gl  # bench-only: the CPU-load benchmark and its gears
  # The Windows build: mingw-w64 for 32-bit Windows, GoogleTest's sources to
  # build its tests with, and Wine with the 32-bit Mesa GL it draws through.
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest
  wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386
  weston imagemagick  # test-only: a nested Wayland compositor for the screensaver on Wayland, its screenshots
)
# The 32-bit Wine and GL packages need the i386 architecture.
need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $need_i386 -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
[ $need_i386 -eq 1 ] && $sudo dpkg --add-architecture i386
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
