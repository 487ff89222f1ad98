#!/usr/bin/env bash
# Installs the build into a new prefix and imports the package from there,
# away from the build tree: the module finds the library by its run path.
# usage: check-install.sh BUILD_DIR PYTHON PACKAGE_DIR (relative to the prefix)
set -euo pipefail
build=$1 python=$2 packages=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"
PYTHONPATH="$prefix/$packages" "$python" - <<'CHECK'
import os
import zevaveveve
from zevaveveve import _core

here = os.environ["PYTHONPATH"]
assert zevaveveve.__file__.startswith(here) and _core.__file__.startswith(here), (zevaveveve.__file__, _core.__file__)
with zevaveveve.Overlay() as ov:
    ov.set_size(121, 140)
    ov.add_points([0.0, 50.0, 100.0], [0.0, 50.0, 100.0], [1, 2, 3], field="installed", profiles=[(0, 5, "#0000ff")])
    ov.show_all_layers()
    ov.zoom_to_themes()
    picture = ov.snapshot()
assert picture.shape == (100, 100, 3)
assert (picture == (0, 0, 255)).all(axis=2).any(), "the middle point is drawn"
print("imported and drew from", here)
CHECK
