#!/usr/bin/env bash
# zevreport --import with a MapInfo table written by ogr2ogr: a filled red
# block in UTM, converted from MIF to TAB by GDAL, must show at the centre of
# the picture, and a table that is not one must fail with its reason.
set -euo pipefail
zevreport=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/block.mif" <<'MIF'
Version 300
Charset "WindowsLatin1"
Delimiter ","
CoordSys Earth Projection 8, 104, "m", 117, 0, 0.9996, 500000, 0
Columns 1
  Name Char(10)
Data
Region 1
  5
440000 3420000
441000 3420000
441000 3421000
440000 3421000
440000 3420000
    Pen (1,2,0)
    Brush (2,16711680,16777215)
MIF
printf '"block"\n' > "$work/block.mid"
mkdir "$work/tab"
ogr2ogr -f "MapInfo File" "$work/tab/block.tab" "$work/block.mif"
"$zevreport" --import "$work/tab/block.tab" --zoom full --no-title --output "$work/tab.bmp"
# The default picture is 640 x 400, rows bottom up, 1920 bytes
# each, pixels blue, green, red.
centre=$(od -An -tx1 -j $((54 + (400 - 1 - 200) * 1920 + 320 * 3)) -N 3 "$work/tab.bmp" | tr -d ' ')
[ "$centre" = "0000ff" ] || { echo "the picture's centre is $centre, not the table's red block"; exit 1; }

printf 'not a table\n' > "$work/broken.tab"
if "$zevreport" --import "$work/broken.tab" --output "$work/broken.bmp" 2> "$work/error.txt"; then
  echo "a broken table was imported"; exit 1
fi
grep -q 'Table File Content Error!' "$work/error.txt" || { echo "no reason given:"; cat "$work/error.txt"; exit 1; }
