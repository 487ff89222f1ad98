#!/usr/bin/env bash
# The sample report as scripts/build.sh makes it, twice in two processes:
# the pictures are the same byte for byte (terrain classes take the same
# colours on every run), and --size gives a picture of exactly that size.
set -euo pipefail
zevsample=$1
zevreport=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$("$zevsample" "$work/sample")
report() {
  "$zevreport" --maps "$prefix" --fields "${prefix}fields.ini" --drive-test "${prefix}drivetest.txt" \
    --sites "${prefix}sites.txt" --legend on --size 500x300 --output "$1" > /dev/null
}
report "$work/first.bmp"
report "$work/second.bmp"
cmp "$work/first.bmp" "$work/second.bmp" || { echo "two runs gave different pictures"; exit 1; }
# Width and height: 32-bit little-endian at bytes 18 and 22 of the header.
size=$(od -An -tu4 -j 18 -N 8 "$work/first.bmp" | tr -s ' ')
[ "$size" = " 500 300" ] || { echo "--size 500x300 gave a picture of$size"; exit 1; }
