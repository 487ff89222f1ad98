/*
 * Reads and writes the style records field by field, and turns a font-name field back into text.
 * Each Read starts from a default record and overwrites every field in layout order, and the
 * matching Write emits the same fields in the same order, so the two lists must change together.
 * The per-field byte counts add up to each record's Size constant.
 */
#include "entities/StyleRecords.h"

#include "core/ByteStream.h"
#include "core/StringUtils.h"

std::string FontNameText(const TFontNameField& field) {
  // The view spans all 32 bytes, so a name that fills the field without a zero comes back whole.
  return CutAtZero(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

TLineStyleRec TLineStyleRec::Read(TByteReader& reader) {
  TLineStyleRec rec;
  // 2 + 2 + 4 bytes, the 8 of TLineStyleRec::Size.
  rec.PenSize = reader.ReadInt16("line width");
  rec.Pattern = reader.ReadInt16("line pattern");
  rec.Color = reader.ReadUInt32("line colour");
  return rec;
}

void TLineStyleRec::Write(TByteWriter& writer) const {
  writer.WriteInt16(PenSize);
  writer.WriteInt16(Pattern);
  writer.WriteUInt32(Color);
}

TRegionStyleRec TRegionStyleRec::Read(TByteReader& reader) {
  TRegionStyleRec rec;
  // These first three reads match the line record's layout, which lets the region record serve as
  // a line style. The total is 2 + 2 + 4 + 2 + 2 + 4 + 4 = 20 bytes.
  rec.LineSize = reader.ReadInt16("outline width");
  rec.LineStyle = reader.ReadInt16("outline pattern");
  rec.LineColor = reader.ReadUInt32("outline colour");
  rec.BrushStyle = reader.ReadInt16("fill pattern");
  rec.ExtOption = reader.ReadInt16("region option");
  rec.BrushColor = reader.ReadUInt32("fill colour");
  rec.BackColor = reader.ReadUInt32("fill background colour");
  return rec;
}

void TRegionStyleRec::Write(TByteWriter& writer) const {
  writer.WriteInt16(LineSize);
  writer.WriteInt16(LineStyle);
  writer.WriteUInt32(LineColor);
  writer.WriteInt16(BrushStyle);
  writer.WriteInt16(ExtOption);
  writer.WriteUInt32(BrushColor);
  writer.WriteUInt32(BackColor);
}

TTextStyleRec TTextStyleRec::Read(TByteReader& reader) {
  TTextStyleRec rec;
  // The whole 32-byte name field is read, padding included. The record totals 32 + 2 + 1 + 1 + 4 +
  // 4 + 1 + 1 = 46 bytes.
  reader.ReadInto(rec.FontName, "text font name");
  rec.FontSize = reader.ReadInt16("text font size");
  rec.FontStyle = reader.ReadUInt8("text font style");
  rec.Shadow = reader.ReadUInt8("text shadow");
  rec.FontColor = reader.ReadUInt32("text colour");
  rec.BackColor = reader.ReadUInt32("text back colour");
  rec.Background = static_cast<TBackType>(reader.ReadUInt8("text background"));
  rec.Alignment = static_cast<TAlignment>(reader.ReadUInt8("text alignment"));
  return rec;
}

void TTextStyleRec::Write(TByteWriter& writer) const {
  // The name field is written as all 32 bytes, so its padding goes back out unchanged.
  writer.WriteBytes(FontName);
  writer.WriteInt16(FontSize);
  writer.WriteUInt8(FontStyle);
  writer.WriteUInt8(Shadow);
  writer.WriteUInt32(FontColor);
  writer.WriteUInt32(BackColor);
  writer.WriteUInt8(Background);
  writer.WriteUInt8(Alignment);
}

TSymbolStyleRec TSymbolStyleRec::Read(TByteReader& reader) {
  TSymbolStyleRec rec;
  // The record totals 2 + 32 + 2 + 1 + 1 + 4 + 4 + 1 + 5 + 4 = 56 bytes.
  rec.SymbolKind = reader.ReadInt16("symbol kind");
  reader.ReadInto(rec.FontName, "symbol font name");
  rec.FontSize = reader.ReadInt16("symbol font size");
  rec.FontStyle = reader.ReadUInt8("symbol font style");
  rec.Shadow = reader.ReadUInt8("symbol shadow");
  rec.FontColor = reader.ReadUInt32("symbol colour");
  rec.BackColor = reader.ReadUInt32("symbol back colour");
  rec.Background = static_cast<TBackType>(reader.ReadUInt8("symbol background"));
  // The five reserved bytes are kept as read and written back by Write, so their content survives
  // a round trip.
  reader.ReadInto(rec.Reserved, "symbol reserved bytes");
  rec.SymbolChar = reader.ReadUInt32("symbol character");
  return rec;
}

void TSymbolStyleRec::Write(TByteWriter& writer) const {
  writer.WriteInt16(SymbolKind);
  writer.WriteBytes(FontName);
  writer.WriteInt16(FontSize);
  writer.WriteUInt8(FontStyle);
  writer.WriteUInt8(Shadow);
  writer.WriteUInt32(FontColor);
  writer.WriteUInt32(BackColor);
  writer.WriteUInt8(Background);
  writer.WriteBytes(Reserved);
  writer.WriteUInt32(SymbolChar);
}
