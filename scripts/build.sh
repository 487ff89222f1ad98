#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration, writes the
# sample map folders with their drive test and sites, and renders them with
# the reference host: build/release/report.bmp.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=OFF
cmake --build build/release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
prefix=$(build/release/zevsample build/release/sample)
build/release/zevreport --maps "$prefix" --fields "${prefix}fields.ini" --drive-test "${prefix}drivetest.txt" \
  --sites "${prefix}sites.txt" --legend on --output build/release/report.bmp
