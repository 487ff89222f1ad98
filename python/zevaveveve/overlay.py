"""The overlay with the package's data readers: points from arrays or
DataFrames, sites from DataFrames, and friendlier legend and title calls."""
import itertools

import numpy as np

from . import _core, fields, workspace
from .colours import library_colour

_NO_VALUE = -9999
_FONT_STYLES = {"bold": 0x01, "italic": 0x02, "underline": 0x04, "strikeout": 0x08}


def _style_bits(style):
    try:
        return sum(_FONT_STYLES[word] for word in set(style))
    except KeyError as unknown:
        raise ValueError(f"unknown font style {unknown}; use {sorted(_FONT_STYLES)}") from None


def _whole_values(values):
    """Values as the library's whole numbers; NaN becomes "no value"."""
    values = np.asarray(values, dtype=np.float64)
    missing = np.isnan(values)
    rounded = np.rint(np.where(missing, 0, values))
    if np.any(np.abs(rounded) > 2**31 - 1):
        raise ValueError("values must lie within the 32-bit range")
    return np.where(missing, _NO_VALUE, rounded).astype(np.int32)


def _file_name(text):
    return "".join("_" if c in '/\\\0' else c for c in text) or "points"


class Overlay(_core.Overlay):
    """One report overlay of the library. Use it in a with block, or call
    close(); garbage collection frees it too. `max_sites` is the number of
    sites add_sites can take: the library takes a site list's models once,
    when it makes the overlay, so the room for them is made then. An empty
    place costs what a site costs, and the library's time for models grows
    with the square of their number: ask for the room you need."""

    def __init__(self, max_sites=_core.DEFAULT_MAX_SITES):
        super().__init__(max_sites)
        self._site_ids = itertools.count(1)

    def add_points(self, data, y=None, values=None, *, x=None, value=None, field=None, profiles=None, name=None,
                   unit=""):
        """Adds a theme of measurement points: add_points(x, y, values,
        field="rscp") from arrays, or add_points(df, x="x", y="y",
        value="rscp") from a DataFrame. With `profiles` the field is coloured
        by them (see zevaveveve.set_field); without, by the descriptions the
        library holds for the field's code (zevaveveve.field_code). Points
        with a NaN position are left out of the picture, NaN values are not
        drawn. The theme is named `name` (default: the field) in the legend.
        Call show_all_layers to show it."""
        if hasattr(data, "columns"):
            xs, ys, vs = data[x or "x"], data[y or "y"], data[value]
            field = field or value
        else:
            if x is not None or value is not None:
                raise TypeError("x= and value= name DataFrame columns; pass arrays as add_points(x, y, values)")
            xs, ys, vs = data, y, values
        field = field or "value"
        code = fields.set_field(field, profiles, unit=unit) if profiles is not None else fields.field_code(field)
        path = workspace.new_path(_file_name(name or field) + ".pts")
        path.write_text("Points held by the zevaveveve module for this process.\n", encoding="utf-8")
        self._add_point_theme(code, str(path), np.asarray(xs, dtype=np.float64), np.asarray(ys, dtype=np.float64),
                              _whole_values(vs))

    def add_sites(self, sites, *, site="site", x="x", y="y", azimuth="azimuth", id=None):
        """Adds sites from a DataFrame of one row per cell: the site's name,
        position and the cell's azimuth in degrees from north (a NaN azimuth,
        or no azimuth column, gives a site without cells). Rows of one site
        name make one site, at the position of its first row. Identities come
        from the `id` column, or count up from 1. Call show_all_layers to
        show them."""
        ids, names, xs, ys, azimuths = [], [], [], [], []
        for name, rows in sites.groupby(site, sort=False):
            first = rows.iloc[0]
            ids.append(int(first[id]) if id else next(self._site_ids))
            names.append(str(name))
            xs.append(float(first[x]))
            ys.append(float(first[y]))
            cells = rows[azimuth].dropna() if azimuth in rows else []
            azimuths.append([int(round(a)) for a in cells])
        self._add_sites(ids, names, xs, ys, azimuths)

    def set_legend(self, caption="Legend", *, frame="#606060", font="Arial", font_colour="#000000", font_style=(),
                   background="#ffffff", transparent=False):
        """Legend options; show_legend() shows it. font_style: any of "bold",
        "italic", "underline", "strikeout"."""
        self._set_legend(caption, library_colour(frame), font, library_colour(font_colour), _style_bits(font_style),
                         library_colour(background), transparent)

    def set_title(self, text, position=(100, 50), *, font="Courier New", size=9, colour="#000000", font_style=()):
        """The title, its top left corner at `position` in pixels of the
        picture."""
        left, top = position
        self._set_title(text, left, top, font, size, library_colour(colour), _style_bits(font_style))
