#pragma once
// The host's 22-byte font record <-> QFont. The record's colour is not part of
// a QFont: callers read it from the record and pass it back in.
#include <zevAveveve.h>
#include <QFont>
#include <cstdint>
#include <string>

// Face (the name up to its first zero, at most 16 bytes, as UTF-8), point
// size (0 keeps the default size) and style bits (bold, italic, underline,
// strike-out).
QFont FontFromRecord(const TOverlayFontRec& record);
// The record of `font` and `color`: face name cut to at most 15 bytes on a
// character boundary and zero-padded, point size rounded and kept within
// 0..255 (0 for a font sized in pixels), style bits.
TOverlayFontRec RecordFromFont(const QFont& font, uint32_t color);
// The face name of a record: its bytes up to the first zero, at most 16.
std::string FontRecordName(const TOverlayFontRec& record);
