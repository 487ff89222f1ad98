"""Report pictures of the zevAveveve map engine from Python.

An Overlay renders maps, measurement points and sites into a picture, saved
as a file or returned as a numpy array::

    import zevaveveve
    with zevaveveve.Overlay() as ov:
        ov.set_size(640, 440)
        ov.load_maps(prefix)
        ov.add_points(df, value="rxlev", profiles=[(-120, -80, "#ff0000"), (-80, -40, "#00a000")])
        ov.show_all_layers()
        ov.zoom_to_maps()
        picture = ov.snapshot()

A call that the library refuses raises zevaveveve.Error with its reason.
"""
from ._core import Error
from .fields import field_code, load_fields, save_fields, set_field
from .overlay import Overlay

__all__ = ["Error", "Overlay", "field_code", "load_fields", "save_fields", "set_field"]
