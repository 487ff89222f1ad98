"""Colours as Python users write them, "#rrggbb" or (r, g, b), turned into
the library's 0x00BBGGRR."""


def library_colour(colour):
    if isinstance(colour, str):
        text = colour.lstrip("#")
        if len(text) != 6:
            raise ValueError(f"colour {colour!r} is not of the form '#rrggbb'")
        red, green, blue = (int(text[i:i + 2], 16) for i in (0, 2, 4))
    else:
        red, green, blue = (int(c) for c in colour)
        if not all(0 <= c <= 255 for c in (red, green, blue)):
            raise ValueError(f"colour {colour!r} has a component outside 0..255")
    return (blue << 16) | (green << 8) | red
