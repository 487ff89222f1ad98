#!/usr/bin/env bash
# The shading benchmark side by side with gdaldem: bench_shading draws a
# 4000 x 4000 height grid in "Shading" mode into a 1920 x 1080 view of the
# whole grid (1080 x 1080 pixels of it), and writes the same heights and its
# elevation colours out; gdaldem makes its hillshade and its colour relief of
# them, each then scaled to 1080 x 1080 with gdal_translate -outsize.
#
# For the benchmark only: installs gdal-bin with apt-get when it is missing.
# Never run from CI or scripts/.
#
# Usage: [ZEV_PEER_KEEP=1] bench/peers/gdaldem.sh [build folder, default build/bench]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
runs=3
view=1080  # the grid's side in the 1920 x 1080 picture

[ "$(id -u)" = 0 ] || SUDO=sudo
command -v gdaldem >/dev/null || { echo "installing gdal-bin for gdaldem"; ${SUDO:-} apt-get install -y gdal-bin >/dev/null; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_BENCH=ON -DZEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_shading -j2 >/dev/null

# With ZEV_PEER_KEEP set the working folder (heights, colours and all the
# pictures) is kept for a look.
work=$(mktemp -d)
if [ -n "${ZEV_PEER_KEEP:-}" ]; then echo "working folder: $work"; else trap 'rm -rf "$work"' EXIT; fi

# Ours: drawing only (the grid is in memory), best of the benchmark's runs.
ZEV_BENCH_DEM="$work/dem" ZEV_BENCH_PICTURE="$work/bench_shading.png" QT_QPA_PLATFORM=offscreen \
  "$build/bench/bench_shading" --benchmark_repetitions=5 --benchmark_format=json >"$work/bench.json" 2>/dev/null
ours=$(awk -F': ' '/"run_type"/ { iteration = ($2 ~ /iteration/) }
                   /"real_time"/ && iteration { t = $2 + 0; if (best == "" || t < best) best = t }
                   END { print best }' "$work/bench.json")

# The same heights as a GeoTIFF (not timed).
gdal_translate -q -of GTiff "$work/dem.bil" "$work/dem.tif"

# Best wall time of a command over the runs, in milliseconds.
best_ms() {
  local best="" start took
  for _ in $(seq $runs); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best"
}

shade() { gdaldem hillshade -q -alg Horn -az 315 -alt 45 -z 1 "$1" "$2"; }
colour() { gdaldem color-relief -q "$1" "$work/dem.colours" "$2"; }
scale() { gdal_translate -q -r nearest -outsize $view $view "$1" "$2"; }

# Theirs at full resolution, then scaled to the view: what a tile pipeline does.
hillshade_full() { shade "$work/dem.tif" "$work/hs.tif" && scale "$work/hs.tif" "$work/hs_view.tif"; }
relief_full() { colour "$work/dem.tif" "$work/cr.tif" && scale "$work/cr.tif" "$work/cr_view.tif"; }
# Theirs on the heights scaled to the view first: the same amount of work as ours.
hillshade_view() { scale "$work/dem.tif" "$work/dem_view.tif" && shade "$work/dem_view.tif" "$work/hs_small.tif"; }
relief_view() { scale "$work/dem.tif" "$work/dem_view.tif" && colour "$work/dem_view.tif" "$work/cr_small.tif"; }

hs_full=$(best_ms hillshade_full)
cr_full=$(best_ms relief_full)
hs_view=$(best_ms hillshade_view)
cr_view=$(best_ms relief_view)

awk -v ours="$ours" -v hf="$hs_full" -v cf="$cr_full" -v hv="$hs_view" -v cv="$cr_view" 'BEGIN {
  printf "bench_shading (TdgtHeightLyr, shaded colours):        %8.1f ms\n", ours
  printf "gdaldem hillshade 4000^2 + scale to %d^2:            %8.1f ms  (ratio %6.2f)\n", 1080, hf, hf / ours
  printf "gdaldem color-relief 4000^2 + scale to %d^2:         %8.1f ms  (ratio %6.2f)\n", 1080, cf, cf / ours
  printf "  both (two pictures, not yet multiplied together):    %8.1f ms  (ratio %6.2f)\n", hf + cf, (hf + cf) / ours
  printf "scale heights to %d^2 + gdaldem hillshade:           %8.1f ms  (ratio %6.2f)\n", 1080, hv, hv / ours
  printf "scale heights to %d^2 + gdaldem color-relief:        %8.1f ms  (ratio %6.2f)\n", 1080, cv, cv / ours
  print "(gdaldem times are whole process runs writing GeoTIFFs; ratios are gdaldem / bench_shading)"
}'
