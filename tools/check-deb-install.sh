#!/usr/bin/env bash
# Installs the package made by `make deb` on this system, starts the game as
# root from / for a few seconds, and purges it again: the program must run,
# write nothing below /usr, and leave no file of the package behind. It
# changes the system, so it is not part of `make test`; run it as root on a
# machine (or chroot) of no other use.
#   usage: check-deb-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "check-deb-install: FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root"
package=$(ls "$build"/scuffler_*.deb)
home=$(mktemp -d /tmp/scuffler-install-home.XXXXXX)
trap 'rm -rf "$home"' EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" > "$home/apt.log" 2>&1 || fail "apt: $(tail -20 "$home/apt.log")"
before=$(find /usr -newer "$package" -type f 2> /dev/null | sort)
cd /
set +e
output=$(HOME="$home" XDG_CONFIG_HOME="$home/config" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
         SCUFFLER_EXIT_AFTER_SECONDS=3 timeout -k 5 120 /usr/games/scuffler /R 2>&1)
status=$?
set -e
[ $status -eq 0 ] || fail "scuffler /R ended with $status: $output"
grep -q 'state Splash' <<< "$output" || fail "scuffler /R never reached its splash: $output"
/usr/games/scuffler --version | grep -q '^scuffler ' || fail "--version"
after=$(find /usr -newer "$package" -type f 2> /dev/null | sort)
[ "$before" = "$after" ] || fail "the program wrote below /usr: $(comm -13 <(echo "$before") <(echo "$after"))"

files=$(dpkg -L scuffler | sort)
dpkg --purge scuffler > /dev/null
for file in $files; do
  [ "$file" = / ] && continue
  if [ -e "$file" ] && ! [ -d "$file" ]; then fail "purge left $file"; fi
done
for folder in /usr/lib/scuffler /usr/share/doc/scuffler /usr/share/scuffler; do
  [ ! -e "$folder" ] || fail "purge left $folder: $(ls -A "$folder")"
done
echo "check-deb-install: installed, ran from / as root, purged without a trace"
