#!/usr/bin/env bash
# Runs one Windows test command in a Wine prefix of its own: the build's
# prefix ($WINEPREFIX) linked in file by file, with copies of the registry
# files, which Wine rewrites in place, so no test changes the build's
# prefix or another test's. The copy sits beside the build's prefix in a
# folder with a unique name, since links cannot reach into another file
# system (the temporary folder may be one), and is removed afterwards.
#   in_own_prefix.sh <command> [arguments...]
set -u
shared=$WINEPREFIX
own=$(mktemp -d "$shared-own.XXXXXXXX") || exit 1
cp -al "$shared/." "$own/" && for reg in "$shared"/*.reg; do cp --remove-destination "$reg" "$own/"; done || {
  rm -rf "$own"
  exit 1
}
export WINEPREFIX=$own
"$@"
status=$?
wineserver -k 2> /dev/null
wineserver -w 2> /dev/null
rm -rf "$own"
exit $status
