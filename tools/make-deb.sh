#!/usr/bin/env bash
# Makes build/scuffler_<version>_<arch>.deb from the install tree: installs
# into a staging folder with the prefix /usr, then names as dependencies the
# Debian packages that hold the shared libraries its programs, packs and
# audio back end are linked against.
#   usage: make-deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
version=0.1.0
arch=$(dpkg --print-architecture)
stage="$build/deb/scuffler"
rm -rf "$build/deb"
DESTDIR="$stage" cmake --install "$build" --prefix /usr > /dev/null

# The libraries each ELF file names as NEEDED, resolved the way the loader
# resolves them for that file, and the package that installed each.
elves=$(find "$stage" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
libraries=$(for elf in $elves; do
    for name in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      ldd "$elf" | awk -v n="$name" '$1 == n && $3 ~ /^\// { print $3 }'
    done
  done | sort -u)
packages=$(for lib in $libraries; do
    dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")" 2>/dev/null || echo "make-deb: no package holds $lib" >&2
  done | cut -d: -f1 | sort -u)
# SDL loads the GL library, and the GL library Mesa's drivers, at run time.
packages="$packages libgl1 libgl1-mesa-dri"
depends=$(echo $packages | sed 's/ /, /g')

mkdir -p "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: scuffler
Version: $version
Architecture: $arch
Maintainer: Quernwick Interactive <games@quernwick.example>
Installed-Size: $(du -sk "$stage" | cut -f1)
Depends: $depends
Recommends: xdg-utils
Suggests: xscreensaver
Section: games
Priority: optional
Homepage: https://www.quernwick.example/
Description: 3D fighting screensaver and arcade fighting game
 Two fighters, each dressed from interchangeable parts, fight with blades
 and kicks in 3D arenas with sky, rain, shadows and hair physics. As a
 screensaver it shows endless computer bouts; Space turns it into the game,
 with one- and two-player games, options and high scores. It also runs as
 an xscreensaver hack.
CONTROL
out="$build/scuffler_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$stage" "$out" > /dev/null
echo "$out"
echo "Depends: $depends"
