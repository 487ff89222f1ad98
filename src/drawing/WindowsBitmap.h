#pragma once
// Pictures as 24-bit Windows bitmaps, made here rather than by Qt's image
// writer: that writer first loads every image plugin installed, to ask each
// whether it would rather write the format, and so made the first snapshot
// of a process several times dearer than the picture itself.
//
// The bytes are those Qt's BMP writer gives for an opaque picture: a
// bottom-up, uncompressed bitmap without colour table, rows padded to four
// bytes, and the picture's dots per metre. Other formats are first converted
// to 32-bit RGB, alpha dropped.
#include <QImage>

#include <string>

// Raises EInvalidArgument for a null picture.
std::string WindowsBitmap24(const QImage& picture);
