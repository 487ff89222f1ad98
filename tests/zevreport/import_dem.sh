#!/usr/bin/env bash
# zevreport --import as a user runs it: a USGS DEM written by gdal_translate
# is imported, its progress is shown on standard error, and the centre of
# the picture holds the heights, not the white of an empty map.
set -euo pipefail
zevreport=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  printf 'ncols 20\nnrows 20\nxllcorner 440000\nyllcorner 3420000\ncellsize 50\nNODATA_value -9999\n'
  for r in $(seq 0 19); do
    row=""
    for c in $(seq 0 19); do row="$row $((100 + r * 5 + c * 3))"; done
    echo "$row"
  done
} > "$work/hills.asc"
gdal_translate -q -of USGSDEM -a_srs EPSG:32650 "$work/hills.asc" "$work/hills.dem"
"$zevreport" --import "$work/hills.dem" --zoom full --no-title --output "$work/dem.bmp" 2> "$work/progress.txt"
grep -q ' 100%$' "$work/progress.txt" || { echo "no progress shown:"; cat "$work/progress.txt"; exit 1; }
# The default picture is 640 x 400, rows bottom up, 1920 bytes each.
centre=$(od -An -tx1 -j $((54 + (400 - 1 - 200) * 1920 + 320 * 3)) -N 3 "$work/dem.bmp" | tr -d ' ')
[ "$centre" != "ffffff" ] || { echo "the picture's centre is white: nothing was imported"; exit 1; }
