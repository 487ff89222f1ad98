#!/usr/bin/env bash
# The vector benchmark side by side with MapServer's map2img: both draw the
# same one million segments (100,000 polylines of 10, eight colours) into a
# 1920 x 1080 picture. bench_vector writes its segments out as text; they
# become a shapefile and a mapfile for map2img.
#
# For the benchmark only: installs mapserver-bin (which provides map2img) and
# gdal-bin (ogr2ogr) with apt-get when they are missing. Never run from CI.
#
# Usage: [ZEV_PEER_KEEP=1] bench/peers/map2img.sh [build folder, default build/bench]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
runs=5

need() { command -v "$1" >/dev/null || { echo "installing $2 for $1"; ${SUDO:-} apt-get install -y "$2" >/dev/null; }; }
[ "$(id -u)" = 0 ] || SUDO=sudo
need map2img mapserver-bin
need ogr2ogr gdal-bin

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_BENCH=ON -DZEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_vector -j2 >/dev/null

# With ZEV_PEER_KEEP set the working folder (segments, shapefile, mapfile and
# both pictures) is kept for a look.
work=$(mktemp -d)
if [ -n "${ZEV_PEER_KEEP:-}" ]; then echo "working folder: $work"; else trap 'rm -rf "$work"' EXIT; fi

# Ours: drawing only (the map is in memory), best of the benchmark's runs.
ZEV_BENCH_SEGMENTS="$work/segments.txt" ZEV_BENCH_PICTURE="$work/bench_vector.png" QT_QPA_PLATFORM=offscreen \
  "$build/bench/bench_vector" --benchmark_filter='BM_VectorLayerMillionSegments/100$' --benchmark_repetitions=$runs \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null
ours=$(awk -F': ' '/"run_type"/ { iteration = ($2 ~ /iteration/) }
                   /"real_time"/ && iteration { t = $2 + 0; if (best == "" || t < best) best = t }
                   END { print best }' "$work/bench.json")

# The segments as a shapefile: colour "BBGGRR" (a Windows colour value) to
# "#RRGGBB", points to WKT.
awk 'BEGIN { print "colour,WKT" }
     { c = $1; printf "#%s%s%s,\"LINESTRING (", substr(c, 5, 2), substr(c, 3, 2), substr(c, 1, 2)
       for (i = 2; i < NF; i += 2) printf "%s%s %s", (i > 2 ? ", " : ""), $i, $(i + 1)
       print ")\"" }' "$work/segments.txt" >"$work/lines.csv"
ogr2ogr -f "ESRI Shapefile" -oo KEEP_GEOM_COLUMNS=NO "$work/lines.shp" "$work/lines.csv" >/dev/null

cat >"$work/lines.map" <<EOF
MAP
  SIZE 1920 1080
  EXTENT 0 0 19200 10800
  IMAGECOLOR 255 255 255
  SHAPEPATH "$work"
  OUTPUTFORMAT
    NAME "png24"
    DRIVER "AGG/PNG"
    IMAGEMODE RGB
  END
  IMAGETYPE "png24"
  LAYER
    NAME "lines"
    TYPE LINE
    STATUS DEFAULT
    DATA "lines"
    CLASS
      STYLE
        COLOR [colour]
        WIDTH 1
      END
    END
  END
END
EOF

# Theirs: the layer's draw time that map2img's debug output reports (reading
# the shapefile included, encoding the picture not), best of the runs; and
# the wall time of one whole run for reference.
map2img -m "$work/lines.map" -o "$work/map2img.png" -c $runs -all_debug 2 >"$work/map2img.log" 2>&1
theirs=$(sed -n 's/.*msDrawMap(): Layer 0 (lines), \([0-9.]*\)s.*/\1/p' "$work/map2img.log" | sort -g | head -1)
[ -n "$theirs" ] || { echo "no layer time in map2img's output:"; cat "$work/map2img.log"; exit 1; }
start=$(date +%s%N)
map2img -m "$work/lines.map" -o "$work/map2img.png" >/dev/null 2>&1
whole=$(( ($(date +%s%N) - start) / 1000000 ))

awk -v ours="$ours" -v theirs="$theirs" -v whole="$whole" 'BEGIN {
  printf "bench_vector (TdgtVectorLyr, drawing):   %8.1f ms\n", ours
  printf "map2img (layer draw, best of runs):      %8.1f ms\n", theirs * 1000
  printf "map2img (one whole run, with PNG):       %8.1f ms\n", whole
  printf "ratio map2img / bench_vector:            %8.2f\n", theirs * 1000 / ours
}'
