#!/usr/bin/env bash
# Makes build/scuffler_<version>_<arch>.deb from the install tree, the way
# Debian's own tools would lay it out: installed into a staging folder with
# the prefix /usr, programs and modules stripped with their debug symbols
# moved to build/scuffler-dbgsym_<version>_<arch>.deb, man pages and the
# changelog compressed, the copyright file and md5sums added, and the
# library versions it needs worked out by dpkg-shlibdeps.
#   usage: make-deb.sh BUILD_DIR [OUT_DIR]   (OUT_DIR defaults to BUILD_DIR)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out_dir=$(cd "${2:-$1}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-deb: no project version in $build/CMakeCache.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
work="$out_dir/deb"
stage="$work/scuffler"
debug_stage="$work/scuffler-dbgsym"
rm -rf "$work"
DESTDIR="$stage" cmake --install "$build" --prefix /usr > /dev/null
mkdir -p "$stage/DEBIAN" "$debug_stage/DEBIAN"

is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = "177ELF" ]; }
elves=()
while IFS= read -r -d '' file; do
  is_elf "$file" && elves+=("$file")
done < <(find "$stage" -type f -print0 | sort -z)

# Each file's debug symbols go to /usr/lib/debug/.build-id/xx/rest.debug,
# where debuggers look them up by the file's build id; the file keeps a
# link to them.
build_ids=()
for elf in "${elves[@]}"; do
  id=$(readelf -n "$elf" | sed -n 's/^ *Build ID: *//p')
  [ -n "$id" ] || { echo "make-deb: $elf has no build id" >&2; exit 1; }
  build_ids+=("$id")
  debug="$debug_stage/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  mkdir -p "$(dirname "$debug")"
  objcopy --only-keep-debug --compress-debug-sections "$elf" "$debug"
  chmod 644 "$debug"
  # Programs keep their dynamic symbols only; modules lose every symbol
  # that nothing links against.
  flags=()
  [[ "$elf" == */games/* ]] || flags=(--strip-unneeded)
  strip --remove-section=.comment --remove-section=.note "${flags[@]}" "$elf"
  objcopy --add-gnu-debuglink="$debug" "$elf"
done

# Debian keeps man pages and changelogs compressed, reproducibly.
find "$stage/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +
doc="$stage/usr/share/doc/scuffler"
install -m 644 "$source_dir/resources/debian/copyright" "$doc/copyright"
gzip -9nc "$source_dir/resources/debian/changelog" > "$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"
mkdir -p "$debug_stage/usr/share/doc"
ln -s scuffler "$debug_stage/usr/share/doc/scuffler-dbgsym"

# dpkg-shlibdeps reads the package names from a source tree's control file;
# a minimal one beside the staging folders serves.
mkdir -p "$work/debian"
printf 'Source: scuffler\n\nPackage: scuffler\nArchitecture: any\n' > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O -e "${elves[@]}" 2> "$work/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p') || {
  cat "$work/shlibdeps.log" >&2
  exit 1
}
rm -rf "$work/debian"
# SDL loads the GL library, and the GL library Mesa's drivers, at run time.
depends="$shlibs, libgl1, libgl1-mesa-dri"

installed_size() { du -sk --apparent-size "$1" --exclude=DEBIAN | cut -f1; }
md5sums() { (cd "$1" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$1/DEBIAN/md5sums"; }

cat > "$stage/DEBIAN/control" <<CONTROL
Package: scuffler
Version: $version
Architecture: $arch
Maintainer: Quernwick Interactive <games@quernwick.example>
Installed-Size: $(installed_size "$stage")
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
md5sums "$stage"

cat > "$debug_stage/DEBIAN/control" <<CONTROL
Package: scuffler-dbgsym
Source: scuffler
Version: $version
Auto-Built-Package: debug-symbols
Architecture: $arch
Maintainer: Quernwick Interactive <games@quernwick.example>
Installed-Size: $(installed_size "$debug_stage")
Depends: scuffler (= $version)
Section: debug
Priority: optional
Description: debug symbols for scuffler
Build-Ids: ${build_ids[*]}
CONTROL
md5sums "$debug_stage"

out="$out_dir/scuffler_${version}_${arch}.deb"
debug_out="$out_dir/scuffler-dbgsym_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$out" > /dev/null
dpkg-deb --root-owner-group -Zxz --build "$debug_stage" "$debug_out" > /dev/null
echo "$out"
echo "$debug_out"
echo "Depends: $depends"
