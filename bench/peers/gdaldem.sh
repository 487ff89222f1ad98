#!/usr/bin/env bash
# The shading benchmark side by side with gdaldem: bench_shading draws height
# grids of 4000 x 4000 and 8000 x 8000 cells into a 1920 x 1080 view of the
# whole grid (1080 x 1080 pixels of it), in "Shading" mode and (8000 only) in
# "Normal" mode, and writes the same heights and its elevation colours out.
# gdaldem works on the same heights two ways:
#  - "full then scale": gdaldem on the whole grid, the result scaled to
#    1080 x 1080 with gdal_translate -outsize (what a tile pipeline does);
#  - "shrink first": gdal_translate -outsize shrinks the heights to
#    1080 x 1080 first, then gdaldem works on the small grid (the same amount
#    of work as ours).
# Times are the best of the runs, wall clock and CPU (user + system); ratios
# are ours / theirs, so below 1 means ours costs less. Each pipeline starts
# two GDAL processes; the lines "less two process starts" take off what two
# starts of gdalinfo cost, for the work alone. Peak memory is the
# largest resident size of any one process of the run (for ours, of the
# benchmark process, which holds every grid it made).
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
ZEV_BENCH_DEM="$work/dem" ZEV_BENCH_PICTURE="$work/bench_shading" QT_QPA_PLATFORM=offscreen \
  "$build/bench/bench_shading" --benchmark_repetitions=5 --benchmark_format=json >"$work/bench.json" 2>/dev/null

# "wall cpu peak_MB" of a benchmark: the best times of its runs, in
# milliseconds, and its peak memory.
ours() {
  jq -r --arg name "$1/real_time" '[.benchmarks[] | select(.run_type == "iteration" and .run_name == $name)]
    | "\(map(.real_time) | min) \(map(.cpu_time) | min) \(map(.peak_MB) | max)"' "$work/bench.json"
}

# "wall cpu peak_MB" of a command line: the best wall and CPU times over the
# runs, in milliseconds, and the largest resident size of its processes.
theirs() {
  local best_wall="" best_cpu="" peak=0 wall user system rss
  for _ in $(seq $runs); do
    read -r wall user system rss < <(/usr/bin/time -f "%e %U %S %M" bash -c "$1" 2>&1 >/dev/null | tail -1)
    wall=$(awk -v t="$wall" 'BEGIN { print t * 1000 }')
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print (u + s) * 1000 }')
    best_wall=$(awk -v a="$best_wall" -v b="$wall" 'BEGIN { print (a == "" || b < a) ? b : a }')
    best_cpu=$(awk -v a="$best_cpu" -v b="$cpu" 'BEGIN { print (a == "" || b < a) ? b : a }')
    peak=$(( rss > peak ? rss : peak ))
  done
  echo "$best_wall $best_cpu $(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

row() {  # label, "wall cpu peak" of ours, "wall cpu peak" of theirs (or empty)
  awk -v label="$1" -v o="$2" -v t="${3:-}" 'BEGIN {
    split(o, a, " ")
    if (t == "") { printf "%-50s %8.1f ms wall %8.1f ms CPU %7.1f MB\n", label, a[1], a[2], a[3]; exit }
    split(t, b, " ")
    printf "%-50s %8.1f ms wall %8.1f ms CPU %7.1f MB   ours/theirs: wall %5.2f CPU %5.2f\n",
           label, b[1], b[2], b[3], a[1] / b[1], a[2] / b[2]
  }'
}

# What starting two GDAL processes costs (each pipeline above runs two),
# for the ratios against the work alone.
starts=$(theirs "gdalinfo --version && gdalinfo --version")
net() {  # "wall cpu peak" of a pipeline less the two starts
  awk -v t="$1" -v s="$starts" 'BEGIN { split(t, a, " "); split(s, b, " "); print a[1] - b[1], a[2] - b[2], a[3] }'
}

shade() { echo "gdaldem hillshade -q -alg Horn -az 315 -alt 45 -z 1 $1 $2"; }
colour() { echo "gdaldem color-relief -q $1 $work/dem.colours $2"; }
scale() { echo "gdal_translate -q -r nearest -outsize $view $view $1 $2"; }

for side in 4000 8000; do
  dem="$work/dem-$side"
  # The same heights as a GeoTIFF (not timed).
  gdal_translate -q -of GTiff "$dem.bil" "$dem.tif"
  shading=$(ours "BM_Shading/$side")
  echo "== $side x $side heights into $view x $view pixels"
  row "bench_shading, Shading (TdgtHeightLyr):" "$shading"
  row "gdaldem hillshade full, then scale:" "$shading" \
    "$(theirs "$(shade "$dem.tif" "$dem-hs.tif") && $(scale "$dem-hs.tif" "$dem-hs-view.tif")")"
  shrunk=$(theirs "$(scale "$dem.tif" "$dem-view.tif") && $(shade "$dem-view.tif" "$dem-hs-small.tif")")
  row "scale heights first, then gdaldem hillshade:" "$shading" "$shrunk"
  row "  the same less two process starts:" "$shading" "$(net "$shrunk")"
  [ "$side" = 8000 ] || continue
  colours=$(ours "BM_ElevationColours/$side")
  row "bench_shading, Normal (elevation colours):" "$colours"
  row "gdaldem color-relief full, then scale:" "$colours" \
    "$(theirs "$(colour "$dem.tif" "$dem-cr.tif") && $(scale "$dem-cr.tif" "$dem-cr-view.tif")")"
  row "scale heights first, then gdaldem color-relief:" "$colours" \
    "$(theirs "$(scale "$dem.tif" "$dem-view.tif") && $(colour "$dem-view.tif" "$dem-cr-small.tif")")"
done
row "two GDAL process starts (gdalinfo --version twice):" "$starts"
echo "(gdaldem times are whole process runs writing GeoTIFFs)"
