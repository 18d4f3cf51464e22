#!/usr/bin/env bash
# Runs one test command in a temporary folder of its own, with a unique name
# under $TMPDIR, and removes the folder afterwards. The command runs in that
# folder, the test's settings (XDG_CONFIG_HOME), data home and TMPDIR live there,
# SCUFFLER_TEST_FOLDER names it, and any argument holding @FOLDER@ has the
# folder's path put in its place, so nothing a test writes lands in the
# build tree.
#   in_own_folder.sh <command> [arguments...]
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/scuffler-test.XXXXXXXX") || exit 1
mkdir -p "$folder/config" "$folder/data" "$folder/tmp"
export SCUFFLER_TEST_FOLDER=$folder XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data TMPDIR=$folder/tmp
command=()
for argument in "$@"; do command+=("${argument//@FOLDER@/$folder}"); done
(cd "$folder" && "${command[@]}")
status=$?
rm -rf "$folder"
exit $status
