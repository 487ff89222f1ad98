#!/usr/bin/env bash
# Big vector maps side by side with MapServer's map2img: a million small
# styled polygons and a million line segments, drawn whole into a 1920 x 1080
# picture. bench_big_vectors writes them as MIF/MID and as map folders of our
# own; ogr2ogr turns the MIF/MID into shapefiles for map2img. Every job is
# one process, timed whole (start, reading, drawing, writing the picture)
# with its peak resident memory, by /usr/bin/time; the jobs take turns, and
# the best of the runs counts.
#
# For the benchmark only: installs mapserver-bin (map2img), gdal-bin (ogr2ogr)
# and time with apt-get when they are missing. Never run from CI.
#
# Usage: [ZEV_PEER_KEEP=1] bench/peers/big-vectors.sh [build folder, default build/bench] [runs, default 3]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
runs=${2:-3}

need() { [ -x "$(command -v "$1" || true)" ] || { echo "installing $2 for $1"; ${SUDO:-} apt-get install -y "$2" >/dev/null; }; }
[ "$(id -u)" = 0 ] || SUDO=sudo
need map2img mapserver-bin
need ogr2ogr gdal-bin
[ -x /usr/bin/time ] || need /usr/bin/time time

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_BENCH=ON -DZEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_big_vectors -j2 >/dev/null
tool="$build/bench/bench_big_vectors"

work=$(mktemp -d)
if [ -n "${ZEV_PEER_KEEP:-}" ]; then echo "working folder: $work"; else trap 'rm -rf "$work"' EXIT; fi
"$tool" prepare "$work"
for name in polygons lines; do
  ogr2ogr -f "ESRI Shapefile" "$work/$name.shp" "$work/$name.mif" >/dev/null
done

# A mapfile drawing a shapefile in its features' colours: eight classes by
# the colour's number, in the order bench_big_vectors numbers them.
mapfile() {  # name type
  local colours=("255 0 0" "0 128 0" "0 0 255" "0 0 128" "128 0 0" "0 128 128" "128 0 128" "128 128 0")
  {
    cat <<EOF
MAP
  SIZE 1920 1080
  EXTENT 500000 3400000 519200 3410800
  IMAGECOLOR 255 255 255
  SHAPEPATH "$work"
  OUTPUTFORMAT
    NAME "png24"
    DRIVER "AGG/PNG"
    IMAGEMODE RGB
  END
  IMAGETYPE "png24"
  LAYER
    NAME "$1"
    TYPE $2
    STATUS DEFAULT
    DATA "$1"
    CLASSITEM "colour"
EOF
    for i in "${!colours[@]}"; do
      local style="COLOR ${colours[$i]}"
      [ "$2" = POLYGON ] && style="COLOR ${colours[$i]} OUTLINECOLOR ${colours[$i]}"
      printf '    CLASS\n      EXPRESSION "%d"\n      STYLE\n        %s\n        WIDTH 1\n      END\n    END\n' "$i" "$style"
    done
    printf '  END\nEND\n'
  } >"$work/$1.map"
}
mapfile polygons POLYGON
mapfile lines LINE

# One whole run: prints "seconds peak_MB".
timed() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
          awk '{ printf "%s %.1f\n", $1, $2 / 1024 }' "$work/time"; }

declare -A best_s best_mb
keep() {  # job "seconds mb"
  read -r s mb <<<"$2"
  if [ -z "${best_s[$1]:-}" ] || awk -v a="$s" -v b="${best_s[$1]}" 'BEGIN { exit !(a < b) }'; then best_s[$1]=$s; fi
  if [ -z "${best_mb[$1]:-}" ] || awk -v a="$mb" -v b="${best_mb[$1]}" 'BEGIN { exit !(a > b) }'; then best_mb[$1]=$mb; fi
}
export QT_QPA_PLATFORM=offscreen
for ((run = 0; run < runs; run++)); do
  for name in polygons lines; do
    keep "$name load" "$(timed "$tool" load "$work/own-$name/" "$work/$name-load.bmp")"
    keep "$name import" "$(timed "$tool" import "$work/$name.mif" "$work/$name-import.bmp")"
    keep "$name map2img" "$(timed map2img -m "$work/$name.map" -o "$work/$name-map2img.png")"
  done
done

echo "load: our own map folder; import: MIF/MID through ImportMapFile; both draw and write a 1920 x 1080 BMP"
echo "map2img: the shapefile drawn into a 1920 x 1080 PNG. Best of $runs runs; peak memory the largest seen."
printf "%-10s %-7s %9s %9s %8s\n" data job seconds peak_MB "÷ peer"
for name in polygons lines; do
  peer=${best_s[$name map2img]}
  for job in load import map2img; do
    printf "%-10s %-7s %9s %9s %8.2f\n" "$name" "$job" "${best_s[$name $job]}" "${best_mb[$name $job]}" \
      "$(awk -v a="${best_s[$name $job]}" -v b="$peer" 'BEGIN { print a / b }')"
  done
done
