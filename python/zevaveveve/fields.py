"""Field descriptions: the value ranges ("profiles") and colours that colour
the points of a field.

The library keeps one set of field descriptions for the whole process; each
field has a code, and a theme shows the field whose code is its theme
type's. The package gives each field name of its point themes a theme type
of its own (field_code). Profiles given in Python are written as an INI file
of field descriptions and loaded through the library's own loader, on top of
the descriptions the library held before.
"""
import math
import numbers
from pathlib import Path

from . import _core, workspace
from .colours import library_colour

_codes = {}
_sections = {}
_base = None


def field_code(name):
    """The code of the named field, given to the name on its first use."""
    if name not in _codes:
        if len(_codes) == len(_core.POINT_THEME_TYPES):
            raise ValueError(f"no more than {len(_codes)} point fields in one process")
        _codes[name] = _core.POINT_THEME_TYPES[len(_codes)]
    return _codes[name]


def set_field(name, profiles, *, unit="", outside="#808080"):
    """Colours the named field by profiles: (low, high, colour) triples of
    adjacent ranges, each holding the values from low up to below high, or a
    dict {(low, high): colour}. Values below the first range or at the top of
    the last one and above take the colour `outside`. Values are whole
    numbers; colours are "#rrggbb" or (r, g, b)."""
    for text in (name, unit):
        if "\n" in text or "\r" in text:
            raise ValueError(f"{text!r}: field names and units are single lines")
    code = field_code(name)
    _sections[code] = _section(code, name, _checked_profiles(profiles), unit, library_colour(outside))
    _load_all()
    return code


def load_fields(path):
    """Loads field descriptions from an INI file, or an XML file when the
    name ends in ".xml", in place of all the fields; the profiles given by
    set_field before are dropped."""
    global _base
    _load_file(Path(path))
    _sections.clear()
    _base = _library_text()


def save_fields(path):
    """Saves the library's field descriptions as INI, or XML for ".xml"."""
    path = Path(path)
    save = _core.save_fields_xml if path.suffix.lower() == ".xml" else _core.save_fields_ini
    save(str(path))


def _load_file(path):
    load = _core.load_fields_xml if path.suffix.lower() == ".xml" else _core.load_fields_ini
    load(str(path))


def _library_text():
    path = workspace.new_path("fields.ini")
    _core.save_fields_ini(str(path))
    return path.read_text(encoding="utf-8")


def _load_all():
    global _base
    if _base is None:
        _base = _library_text()
    path = workspace.new_path("fields.ini")
    path.write_text(_base + "".join(_sections.values()), encoding="utf-8")
    _core.load_fields_ini(str(path))


def _whole(value, what):
    if not (isinstance(value, numbers.Real) and math.isfinite(value) and value == int(value)):
        raise ValueError(f"{what} {value!r} is not a whole number")
    return int(value)


def _checked_profiles(profiles):
    items = [(low, high, colour) for (low, high), colour in profiles.items()] if isinstance(profiles, dict) \
        else [tuple(p) for p in profiles]
    if not items:
        raise ValueError("a field needs at least one profile")
    checked = []
    for low, high, colour in sorted(items, key=lambda p: p[0]):
        low, high = _whole(low, "low bound"), _whole(high, "high bound")
        if low >= high:
            raise ValueError(f"the range {low}..{high} is empty")
        if checked and checked[-1][1] != low:
            raise ValueError(f"the ranges must meet: {checked[-1][1]} is followed by {low}")
        checked.append((low, high, library_colour(colour)))
    return checked


def _section(code, name, profiles, unit, outside):
    lines = [f"[{code:08x}]", f"FieldCode={code}", f"FieldName={name}", "FieldFmt=%.0f", f"FieldUnit={unit}",
             "FieldType=0", "FieldScale=1", f"FieldMin={profiles[0][0]}", f"FieldMax={profiles[-1][1]}",
             f"FieldMaxColor={outside}", f"Count={len(profiles)}"]
    for k, (_, high, colour) in enumerate(profiles):
        lines += [f"Value{k:02d}={high}", f"DrawMode{k:02d}=0", f"DrawSize{k:02d}=3", f"Color{k:02d}={colour}"]
    return "\n".join(lines) + "\n\n"
