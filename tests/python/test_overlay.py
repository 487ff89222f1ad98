"""The overlay's operations from Python: each once, the library's errors as
exceptions, the snapshot array against the saved file, and freeing."""
import gc

import numpy as np
import pandas as pd
import pytest

import zevaveveve
from zevaveveve import _core
from conftest import read_bmp24

# Window and picture: the window holds a 21-pixel ruler on the left, one of
# 21 pixels on top and a 19-pixel status bar under the picture.
WINDOW = (421, 340)
PICTURE = (400, 300)

MIF = """Version 300
Charset "Neutral"
Delimiter ","
CoordSys NonEarth Units "m" Bounds (0, 0) (1000, 1000)
Columns 1
  Name Char(10)
Data

Pline 2
0 500
1000 500
    Pen (9,2,16711680)
"""


SITE_FILL = (0, 128, 128)  # the frame's colour too


def has_colour(picture, colour):
    return bool(np.all(picture == colour, axis=2).any())


def inside_has(picture, colour):
    """Inside the 3-pixel frame."""
    return has_colour(picture[3:-3, 3:-3], colour)


def non_white(picture):
    return int(np.count_nonzero(np.any(picture != 255, axis=2)))


def test_every_operation(tmp_path, sample_prefix):
    with zevaveveve.Overlay() as ov:
        ov.set_size(*WINDOW)
        empty = ov.snapshot()
        assert empty.shape == (PICTURE[1], PICTURE[0], 3) and empty.dtype == np.uint8
        ov.begin_layer_update()
        ov.load_maps(sample_prefix)
        ov.end_layer_update()
        ov.show_all_layers()
        ov.zoom_to_maps()
        maps = ov.snapshot()
        assert non_white(maps[5:-5, 5:-5]) > 0.9 * (PICTURE[0] - 10) * (PICTURE[1] - 10)
        ov.zoom_full()
        assert np.array_equal(ov.snapshot(), maps), "the maps are all there is"
        ov.zoom_to_rect(440000, 3424000, 444000, 3421000)
        assert not np.array_equal(ov.snapshot(), maps)
        ov.clear_layers()
        ov.close_maps()
        ov.show_all_layers()
        assert np.array_equal(ov.snapshot(), empty)

        ov.set_legend("Levels", frame="#ff00ff", background="#ffffff")
        ov.show_legend(True)
        assert np.all(ov.snapshot() == (255, 0, 255), axis=2).sum() > 20, "the legend's magenta frame"
        ov.clear_event_legend()
        ov.show_legend(False)
        assert not has_colour(ov.snapshot(), (255, 0, 255))

        ov.set_title("TITLE", (150, 100), font="Liberation Sans", size=20, colour="#00ff00")
        title = np.all(ov.snapshot() == (0, 255, 0), axis=2)
        assert title[100:140, 150:260].sum() > 30 and title.sum() == title[100:140, 150:260].sum()
        ov.clear_title()
        assert not has_colour(ov.snapshot(), (0, 255, 0))

        picture = tmp_path / "report.bmp"
        ov.save_snapshot(str(picture))
        assert picture.stat().st_size == 54 + (PICTURE[0] * 3) * PICTURE[1]

    # A map without earth coordinates, with points and a site in its system.
    (tmp_path / "line.mif").write_text(MIF)
    (tmp_path / "line.mid").write_text('"a"\n')
    with zevaveveve.Overlay() as ov:
        ov.set_size(*WINDOW)
        ov.import_map(str(tmp_path / "line.mif"))
        ov.add_points([0.0, 200.0, 400.0], [0.0, 150.0, 300.0], [1, 1, 1], field="every operation",
                      profiles=[(0, 10, "#0000ff")])
        ov.add_theme(_core.POINT_THEME_TYPES[0], "")  # an empty name adds nothing
        ov.add_sites(pd.DataFrame({"site": ["S"], "x": [100.0], "y": [100.0]}))
        ov.show_all_layers()
        ov.zoom_to_maps()
        red = np.all(ov.snapshot() == (255, 0, 0), axis=2)
        assert red[:, 20:-20].any(axis=0).all(), "the imported line crosses the picture"
        ov.zoom_to_themes()
        assert inside_has(ov.snapshot(), (0, 0, 255)) and inside_has(ov.snapshot(), SITE_FILL)
        ov.zoom_to_models()
        assert inside_has(ov.snapshot(), SITE_FILL)
        ov.close_themes()
        ov.show_all_layers()
        ov.zoom_to_rect(0, 300, 400, 0)  # the points' box and the site
        assert not inside_has(ov.snapshot(), (0, 0, 255)) and inside_has(ov.snapshot(), SITE_FILL)
        ov.close_models()
        ov.show_all_layers()
        ov.zoom_to_rect(0, 300, 400, 0)
        assert not inside_has(ov.snapshot(), SITE_FILL)


@pytest.mark.parametrize("call, args, message", [
    ("load_maps", ("/nonexistent/maps/city_",),
     'No map folder with an index file was found for the prefix "/nonexistent/maps/city_"'),
    ("set_size", (0, 100), None),
    ("save_snapshot", ("/nonexistent-folder/picture.bmp",), None),
])
def test_refused_calls_raise_the_library_reason(call, args, message):
    with zevaveveve.Overlay() as ov:
        with pytest.raises(zevaveveve.Error) as raised:
            getattr(ov, call)(*args)
        assert isinstance(raised.value, RuntimeError)
        assert str(raised.value) == message if message else str(raised.value)
        ov.set_size(*WINDOW)  # the overlay goes on after a refusal


def test_snapshot_is_the_saved_picture(tmp_path, sample_prefix):
    with zevaveveve.Overlay() as ov:
        for size in ((421, 340), (300, 201)):  # the second is an odd width: padded rows in the file
            ov.set_size(*size)
            ov.load_maps(sample_prefix) if size == (421, 340) else None
            ov.show_all_layers()
            ov.zoom_to_maps()
            ov.set_title("Snapshot")
            picture = tmp_path / "picture.bmp"
            ov.save_snapshot(str(picture))
            saved = read_bmp24(picture)
            array = ov.snapshot()
            assert array.shape == (size[1] - 40, size[0] - 21, 3)
            assert np.array_equal(array, saved)


def test_context_manager_and_collection_free_the_overlay():
    before = _core.live_overlays()
    with zevaveveve.Overlay() as ov:
        assert _core.live_overlays() == before + 1 and not ov.closed
    assert ov.closed and _core.live_overlays() == before
    with pytest.raises(zevaveveve.Error, match="The overlay is closed"):
        ov.snapshot()
    with pytest.raises(zevaveveve.Error, match="The overlay is closed"):
        ov.zoom_full()
    ov.close()  # a second close does nothing

    dropped = zevaveveve.Overlay()
    assert _core.live_overlays() == before + 1
    del dropped
    gc.collect()
    assert _core.live_overlays() == before

    with pytest.raises(ZeroDivisionError):
        with zevaveveve.Overlay():
            1 / 0
    assert _core.live_overlays() == before
