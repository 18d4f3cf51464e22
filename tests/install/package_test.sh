#!/usr/bin/env bash
# The Debian package as a Debian developer would check it: lintian, pedantic,
# finds neither an error nor a warning in it or its debug-symbol package; the
# files sit where Debian puts a game's, stripped, with their symbols in the
# other package; the AppStream description validates.
#   usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d /tmp/scuffler-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian dpkg-shlibdeps appstreamcli; do
  command -v $tool > /dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

bash "$source_dir/tools/make-deb.sh" "$build" "$work" > "$work/make-deb.log" 2>&1 || fail "make-deb: $(cat "$work/make-deb.log")"
package=$(ls "$work"/scuffler_*.deb)
debug_package=$(ls "$work"/scuffler-dbgsym_*.deb)

lintian --pedantic --allow-root --fail-on error,warning "$package" "$debug_package" > "$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"

dpkg-deb -x "$package" "$work/root"
dpkg-deb -x "$debug_package" "$work/debug"
root="$work/root"
for file in usr/games/scuffler usr/games/scuffler-launcher usr/lib/scuffler/scuffler-audio.so \
            usr/share/man/man6/scuffler.6.gz usr/share/doc/scuffler/copyright usr/share/doc/scuffler/changelog.gz \
            usr/share/icons/hicolor/scalable/apps/scuffler.svg usr/share/icons/hicolor/scalable/apps/scuffler-launcher.svg \
            usr/share/metainfo/example.quernwick.scuffler.metainfo.xml usr/share/xscreensaver/config/scuffler.xml; do
  [ -e "$root/$file" ] || fail "the package has no $file"
done
ls "$root"/usr/lib/scuffler/*.pk0 > /dev/null || fail "the package has no head pack"
[ ! -e "$root/usr/bin" ] || fail "a game's programs belong in /usr/games"
[ ! -e "$root/usr/share/scuffler" ] || fail "compiled modules do not belong in /usr/share: $(ls -R "$root/usr/share/scuffler")"

# Stripped, and each file's symbols in the debug package under its build id.
for elf in "$root"/usr/games/* "$root"/usr/lib/scuffler/*; do
  readelf -S "$elf" | grep -q '\.debug_info' && fail "$elf keeps its debug symbols"
  id=$(readelf -n "$elf" | sed -n 's/^ *Build ID: *//p')
  [ -s "$work/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] || fail "no debug symbols for $elf"
done
readelf -d "$root/usr/games/scuffler" | grep -q 'FLAGS.*NOW' || fail "the program is not linked with BIND_NOW"
depends=$(dpkg-deb -f "$package" Depends)
grep -q 'libc6 (>= ' <<< "$depends" || fail "Depends names no library versions: $depends"

appstreamcli validate --no-net "$root/usr/share/metainfo/example.quernwick.scuffler.metainfo.xml" > "$work/appstream.log" 2>&1 ||
  fail "appstream: $(cat "$work/appstream.log")"
echo "package passes lintian --pedantic: $(basename "$package") ($(du -k "$package" | cut -f1) KiB)"
