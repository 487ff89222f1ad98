/*
 * Converts between the host's fixed-size font record and QFont; the record's colour bypasses QFont
 * and travels as a separate argument.
 */
#include "core/FontRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/StringUtils.h"

std::string FontRecordName(const TOverlayFontRec& record) {
  // The name need not end in a zero: the search stops at the end of the array.
  const char* end = std::find(record.Name, record.Name + sizeof record.Name, '\0');
  return std::string(record.Name, end);
}

QFont FontFromRecord(const TOverlayFontRec& record) {
  QFont font;
  font.setFamily(QString::fromStdString(FontRecordName(record)));
  if (record.Size > 0) font.setPointSize(record.Size);
  font.setBold(record.Style & ZEV_FONT_BOLD);
  font.setItalic(record.Style & ZEV_FONT_ITALIC);
  font.setUnderline(record.Style & ZEV_FONT_UNDERLINE);
  font.setStrikeOut(record.Style & ZEV_FONT_STRIKEOUT);
  return font;
}

TOverlayFontRec RecordFromFont(const QFont& font, uint32_t color) {
  TOverlayFontRec record;
  // Zeroing first gives the name its padding and its terminator.
  std::memset(&record, 0, sizeof record);
  const std::string face = font.family().toStdString();
  // One byte is held back, so the stored name always ends in a zero.
  const size_t length = Utf8PrefixLength(face, sizeof record.Name - 1);
  std::memcpy(record.Name, face.data(), length);
  record.Color = color;
  const double points = font.pointSizeF();
  // pointSizeF is -1 for a font sized in pixels; 10.5 points rounds to 11.
  record.Size = points > 0 ? static_cast<uint8_t>(std::clamp(std::lround(points), 0L, 255L)) : 0;
  record.Style = (font.bold() ? ZEV_FONT_BOLD : 0) | (font.italic() ? ZEV_FONT_ITALIC : 0) |
                 (font.underline() ? ZEV_FONT_UNDERLINE : 0) | (font.strikeOut() ? ZEV_FONT_STRIKEOUT : 0);
  return record;
}
