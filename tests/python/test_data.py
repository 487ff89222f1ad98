"""Points and sites from numpy and pandas, coloured by field descriptions
given in Python or read from files."""
import os
import subprocess

import numpy as np
import pandas as pd
import pytest

import zevaveveve
from conftest import read_bmp24

WINDOW = (421, 340)  # a 400 x 300 picture
VIEW = (0, 300, 400, 0)  # one world unit a pixel, (0, 0) at the picture's lower left

PROFILES = [(-120, -90, "#ff0000"), (-90, -70, "#ffff00"), (-70, -40, "#00c000")]
OUTSIDE = (128, 128, 128)


def pixel_of(x, y):
    return int(round(300 - y)), int(round(x))


def colours_near(picture, x, y, reach=3):
    row, column = pixel_of(x, y)
    patch = picture[max(row - reach, 0):row + reach + 1, max(column - reach, 0):column + reach + 1]
    return {tuple(int(c) for c in p) for p in patch.reshape(-1, 3)}


def drawn(ov):
    ov.show_all_layers()
    ov.zoom_to_rect(*VIEW)
    return ov.snapshot()


@pytest.fixture
def overlay():
    with zevaveveve.Overlay() as ov:
        ov.set_size(*WINDOW)
        ov.clear_title()
        yield ov


def test_dataframe_points_take_their_profile_colours(overlay):
    points = pd.DataFrame({
        "east": [40.0, 120.0, 200.0, 280.0, 360.0, 200.0, np.nan],
        "north": [150.0, 150.0, 150.0, 150.0, 150.0, 60.0, 60.0],
        "rscp": [-120, -91, -90, -41, -40, -150, -100],
    })
    overlay.add_points(points, x="east", y="north", value="rscp", profiles=PROFILES, unit="dBm")
    picture = drawn(overlay)
    expected = [(255, 0, 0), (255, 0, 0), (255, 255, 0), (0, 192, 0), OUTSIDE, OUTSIDE]
    for (x, y), colour in zip(points[["east", "north"]].values[:6], expected):
        near = colours_near(picture, x, y)
        assert colour in near, f"point at ({x}, {y}): {near}"
        assert near <= {colour, (255, 255, 255)}, f"point at ({x}, {y}) shows other colours: {near}"


def test_array_points_and_missing_values(overlay):
    x = np.array([100.0, 200.0, 300.0])
    values = np.array([-100.0, np.nan, -50.4])
    overlay.add_points(x, np.full(3, 200.0), values, field="arrays", profiles={(-120, -60): "#0000ff",
                                                                                (-60, -40): "#ff00ff"})
    picture = drawn(overlay)
    assert (0, 0, 255) in colours_near(picture, 100, 200)
    assert colours_near(picture, 200, 200) == {(255, 255, 255)}, "no value, no point"
    assert (255, 0, 255) in colours_near(picture, 300, 200)


@pytest.mark.parametrize("profiles, message", [
    ([(-90, -100, "#ff0000")], "empty"),
    ([(-120, -100, "#ff0000"), (-90, -80, "#00ff00")], "must meet"),
    ([(-120, -100.5, "#ff0000")], "whole number"),
    ([(-120, -100, "red")], "#rrggbb"),
    ([], "at least one"),
])
def test_profiles_are_checked(overlay, profiles, message):
    with pytest.raises(ValueError, match=message):
        overlay.add_points([1.0], [1.0], [1], field="checked", profiles=profiles)


def write_ini(path, code):
    path.write_text(f"""[{code:08x}]
FieldCode={code}
FieldName=From a file
FieldFmt=%.0f
FieldType=0
FieldScale=1
FieldMin=0
FieldMax=20
FieldMaxColor={0x00FFFF}
Count=2
Value00=10
Color00={0xFF0000}
Value01=20
Color01={0x0000FF}
""")


@pytest.mark.parametrize("kept_as", ["fields.ini", "fields.xml"])
def test_fields_from_files(overlay, tmp_path, kept_as):
    write_ini(tmp_path / "written.ini", zevaveveve.field_code("file field"))
    zevaveveve.load_fields(tmp_path / "written.ini")
    zevaveveve.save_fields(tmp_path / kept_as)
    zevaveveve.load_fields(tmp_path / kept_as)
    overlay.add_points([100.0, 200.0, 300.0], [100.0, 100.0, 100.0], [5, 15, 25], field="file field")
    picture = drawn(overlay)
    # Colours of the file are 0x00BBGGRR: 0xFF0000 is blue, 0x0000FF red.
    for x, colour in ((100, (0, 0, 255)), (200, (255, 0, 0)), (300, (255, 255, 0))):
        assert colour in colours_near(picture, x, 100)


def test_a_missing_field_file_raises(tmp_path):
    with pytest.raises(zevaveveve.Error, match="missing.ini"):
        zevaveveve.load_fields(tmp_path / "missing.ini")


def test_two_overlays_at_once():
    with zevaveveve.Overlay() as first, zevaveveve.Overlay() as second:
        for ov, colour in ((first, "#ff0000"), (second, "#0000ff")):
            ov.set_size(*WINDOW)
            ov.add_points([200.0], [150.0], [1], field=f"overlay {colour}", profiles=[(0, 5, colour)])
        red, blue = drawn(first), drawn(second)
        assert (255, 0, 0) in colours_near(red, 200, 150) and (0, 0, 255) not in colours_near(red, 200, 150)
        assert (0, 0, 255) in colours_near(blue, 200, 150) and (255, 0, 0) not in colours_near(blue, 200, 150)
        first.close()
        assert np.array_equal(drawn(second), blue)


SITE_FILL = (0, 128, 128)  # the reference host's look: 0x808000
CELL_FILL = (255, 192, 128)  # 0x80C0FF


def test_sites_and_cells_from_a_dataframe(overlay):
    cells = pd.DataFrame({
        "site": ["North", "North", "South"],
        "x": [100.0, 100.0, 300.0],
        "y": [200.0, 200.0, 100.0],
        "azimuth": [0.0, 180.0, np.nan],
    })
    overlay.add_sites(cells)
    picture = drawn(overlay)
    assert SITE_FILL in colours_near(picture, 100, 200, 1)
    assert SITE_FILL in colours_near(picture, 300, 100, 1)
    assert CELL_FILL in colours_near(picture, 100, 212, 1), "the cell pointing north"
    assert CELL_FILL in colours_near(picture, 100, 188, 1), "the cell pointing south"
    assert CELL_FILL not in colours_near(picture, 112, 200, 1) | colours_near(picture, 312, 100, 6)
    overlay.zoom_to_models()
    assert SITE_FILL in {tuple(int(c) for c in p) for p in overlay.snapshot().reshape(-1, 3)}


def test_sites_beyond_the_room_made_for_them_raise():
    with zevaveveve.Overlay(max_sites=2) as ov:
        ov.add_sites(pd.DataFrame({"site": ["A"], "x": [1.0], "y": [1.0]}))
        assert ov.free_site_slots == 1
        with pytest.raises(zevaveveve.Error, match="room for 1 more sites, not 2"):
            ov.add_sites(pd.DataFrame({"site": ["B", "C"], "x": [2.0, 3.0], "y": [2.0, 3.0]}))
        assert ov.free_site_slots == 1


def test_dataframes_draw_what_the_reference_host_draws_from_its_files(tmp_path, sample_prefix):
    """The sample drive test and sites, read by pandas and coloured by
    profiles equal to the sample's field descriptions, against zevreport
    reading the same files through its own readers: pixel for pixel."""
    reference = tmp_path / "reference.bmp"
    subprocess.run([os.environ["ZEVREPORT"], "--maps", sample_prefix, "--drive-test", sample_prefix + "drivetest.txt",
                    "--sites", sample_prefix + "sites.txt", "--fields", sample_prefix + "fields.ini", "--no-title",
                    "--output", str(reference)], check=True, capture_output=True)
    drive_test = pd.read_csv(sample_prefix + "drivetest.txt", sep="\t", comment="#",
                             names=["easting", "northing", "rxlev", "quality"])
    sites = pd.read_csv(sample_prefix + "sites.txt", sep="\t", comment="#", names=["id", "site", "x", "y", "cells"])
    cells = sites.assign(azimuth=sites["cells"].str.split(",")).explode("azimuth").astype({"azimuth": float})
    # fields.ini of the sample: RxLev from -120 in ranges up to -80, -72, -64, -56 and -40.
    levels = [(-120, -80, "#ff0000"), (-80, -72, "#ff8000"), (-72, -64, "#ffff00"), (-64, -56, "#80ff00"),
              (-56, -40, "#00a000")]
    with zevaveveve.Overlay() as ov:
        ov.set_size(661, 440)  # zevreport's default picture, 640 x 400
        ov.load_maps(sample_prefix)
        ov.add_points(drive_test, x="easting", y="northing", value="rxlev", profiles=levels)
        ov.add_sites(cells, id="id")
        ov.show_all_layers()
        ov.zoom_to_maps()
        ov.clear_title()
        picture = ov.snapshot()
    expected = read_bmp24(reference)
    assert picture.shape == expected.shape
    assert np.count_nonzero(np.any(picture != expected, axis=2)) == 0
    assert np.all(picture == (255, 128, 0), axis=2).sum() > 50, "the drive test's orange stretches are on view"
