#!/usr/bin/env python3
"""The sample report drawn from pandas: the sample maps of zevsample, its
drive test read into a DataFrame and drawn in the level colours, its sites
and cells from a DataFrame, a legend and a title; written as a PNG picture
from the snapshot array.

    python3 report_from_dataframe.py FOLDER OUTPUT.png

FOLDER receives the sample data; zevsample is found on PATH or through the
environment variable ZEVSAMPLE.
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

import pandas as pd

import zevaveveve

# The received level in dBm, in the sample's own colours.
LEVELS = [(-120, -80, "#ff0000"), (-80, -72, "#ff8000"), (-72, -64, "#ffff00"), (-64, -56, "#80ff00"),
          (-56, -40, "#00a000")]


def write_sample(folder):
    zevsample = os.environ.get("ZEVSAMPLE") or shutil.which("zevsample")
    done = subprocess.run([zevsample, folder], check=True, capture_output=True, text=True)
    return done.stdout.strip()


def read_drive_test(prefix):
    return pd.read_csv(prefix + "drivetest.txt", sep="\t", comment="#",
                       names=["easting", "northing", "rxlev", "quality"])


def read_cells(prefix):
    """One row per cell: the site file lists each site's azimuths as "0,120,240"."""
    sites = pd.read_csv(prefix + "sites.txt", sep="\t", comment="#", names=["id", "site", "x", "y", "azimuths"])
    cells = sites.assign(azimuth=sites["azimuths"].str.split(",")).explode("azimuth")
    return cells.astype({"azimuth": float})


def write_png(path, rgb):
    """An 8-bit RGB PNG of a (height, width, 3) array."""
    height, width, _ = rgb.shape
    rows = b"".join(b"\0" + rgb[y].tobytes() for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(folder, output):
    prefix = write_sample(folder)
    drive_test = read_drive_test(prefix)
    with zevaveveve.Overlay() as ov:
        ov.set_size(661, 440)  # a 640 x 400 picture inside the rulers and status bar
        ov.load_maps(prefix)
        ov.add_points(drive_test, x="easting", y="northing", value="rxlev", profiles=LEVELS, unit="dBm",
                      name="Drive test")
        ov.add_sites(read_cells(prefix), id="id")
        ov.show_all_layers()
        ov.zoom_to_maps()
        ov.set_legend("RxLev", frame="#606060")
        ov.show_legend()
        ov.set_title("Drive test from a DataFrame", (250, 6), font="Arial", size=11, font_style={"bold"})
        picture = ov.snapshot()
    write_png(output, picture)
    print(f"wrote {output}: {picture.shape[1]} x {picture.shape[0]} pixels, {len(drive_test)} samples")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
