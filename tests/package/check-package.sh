#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a host against it with
# find_package and with pkg-config.
set -euo pipefail
build_dir=$1
flags=${2:-}  # the library's sanitizer flags, which its hosts need too
source_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" > /dev/null
export PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name zevAveveve.pc)")
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" > /dev/null
cmake --build "$work/build" > /dev/null
for exe in consumer_cmake consumer_pkgconfig; do
  LD_LIBRARY_PATH=$(dirname "$(find "$work/prefix" -name 'libzevAveveve.so' | head -n 1)") "$work/build/$exe"
done
echo "package found and linked both ways"
