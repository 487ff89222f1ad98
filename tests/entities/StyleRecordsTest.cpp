#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "entities/StyleRecords.h"
#include "entities/gisGraphStyleManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class Rec>
Bytes BytesOf(const Rec& rec) {
  TMemoryStream stream;
  TByteWriter writer(stream);
  rec.Write(writer);
  return stream.Bytes();
}

template <class Rec>
Rec RecordFrom(const Bytes& bytes) {
  TMemoryStream stream(bytes);
  TByteReader reader(stream);
  Rec rec = Rec::Read(reader);
  EXPECT_EQ(reader.Remaining(), 0);
  return rec;
}

// A zero-padded 32-byte name field.
Bytes NameField(const std::string& name) {
  Bytes field(name.begin(), name.end());
  field.resize(32, 0);
  return field;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(StyleRecords, DefaultsHaveTheirExactBytes) {
  EXPECT_EQ(BytesOf(TLineStyleRec{}), (Bytes{1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BytesOf(TRegionStyleRec{}), (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
  EXPECT_EQ(BytesOf(TTextStyleRec{}),
            Concat({NameField("Tahoma"), {8, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0}}));
  EXPECT_EQ(BytesOf(TSymbolStyleRec{}),
            Concat({{0, 0}, NameField("Symbol"), {9,    0, 0, 0, 0, 0, 0, 0,    0xFF, 0xFF, 0xFF,
                                                  0x1F, 0, 0, 0, 0, 0, 0, 0x61, 0,    0,    0}}));
  EXPECT_EQ(BytesOf(TLineStyleRec{}).size(), size_t(TLineStyleRec::Size));
  EXPECT_EQ(BytesOf(TRegionStyleRec{}).size(), size_t(TRegionStyleRec::Size));
  EXPECT_EQ(BytesOf(TTextStyleRec{}).size(), size_t(TTextStyleRec::Size));
  EXPECT_EQ(BytesOf(TSymbolStyleRec{}).size(), size_t(TSymbolStyleRec::Size));
}

TEST(StyleRecords, FieldsSitAtTheirOffsetsAndReadBack) {
  TRegionStyleRec region{-2, 7, 0x00112233, 5, -1, 0x00445566, 0x00778899};
  const Bytes regionBytes = BytesOf(region);
  EXPECT_EQ(regionBytes,
            (Bytes{0xFE, 0xFF, 7, 0, 0x33, 0x22, 0x11, 0, 5, 0, 0xFF, 0xFF, 0x66, 0x55, 0x44, 0, 0x99, 0x88, 0x77, 0}));
  EXPECT_EQ(RecordFrom<TRegionStyleRec>(regionBytes), region);

  TTextStyleRec text;
  text.FontName = MakeFontNameField("Arial");
  text.FontSize = 300;
  text.FontStyle = fsBold | fsStrikeOut;
  text.Shadow = 1;
  text.FontColor = 0x00ABCDEF;
  text.BackColor = 0x01020304;
  text.Background = btFrame;
  text.Alignment = taCenter;
  const Bytes textBytes = BytesOf(text);
  EXPECT_EQ(textBytes, Concat({NameField("Arial"), {0x2C, 0x01, 9, 1, 0xEF, 0xCD, 0xAB, 0, 4, 3, 2, 1, 2, 2}}));
  EXPECT_EQ(RecordFrom<TTextStyleRec>(textBytes), text);

  TSymbolStyleRec symbol;
  symbol.SymbolKind = 3;
  symbol.FontName = MakeFontNameField("Wingdings");
  symbol.FontSize = 12;
  symbol.FontStyle = fsItalic;
  symbol.Background = btOutLine;
  symbol.Reserved = {1, 2, 3, 4, 5};
  symbol.SymbolChar = 0x2605;
  const Bytes symbolBytes = BytesOf(symbol);
  EXPECT_EQ(symbolBytes, Concat({{3, 0}, NameField("Wingdings"), {12,   0, 2, 0, 0, 0, 0, 0,    0xFF, 0xFF, 0xFF,
                                                                  0x1F, 1, 1, 2, 3, 4, 5, 0x05, 0x26, 0,    0}}));
  EXPECT_EQ(RecordFrom<TSymbolStyleRec>(symbolBytes), symbol);
}

TEST(StyleRecords, RegionRecordReadAsLineRecordGivesTheOutline) {
  const TRegionStyleRec region{4, 3, 0x000000FF, 6, 0, 0x00FF0000, 0};
  TMemoryStream stream(BytesOf(region));
  TByteReader reader(stream);
  const TLineStyleRec line = TLineStyleRec::Read(reader);
  EXPECT_EQ(line, (TLineStyleRec{4, 3, 0x000000FF}));
  EXPECT_EQ(region.Outline(), line);
}

TEST(StyleRecords, FontNamesFillTheFieldWithoutSplittingCharacters) {
  const std::string full(32, 'x');
  EXPECT_EQ(FontNameText(MakeFontNameField(full + "tail")), full);  // a full field has no terminator
  EXPECT_EQ(BytesOf(TTextStyleRec{MakeFontNameField(full)}).at(31), 'x');
  // 31 ASCII bytes then a two-byte character: the character does not fit.
  const std::string name = std::string(31, 'a') + "\xC3\xA9";
  EXPECT_EQ(FontNameText(MakeFontNameField(name)), std::string(31, 'a'));
  // Bytes after the first zero of a stored field do not belong to the name.
  Bytes stored = BytesOf(TTextStyleRec{});
  stored[7] = 'Z';
  EXPECT_EQ(FontNameText(RecordFrom<TTextStyleRec>(stored).FontName), "Tahoma");
}

TEST(StyleRecords, ShortDataRaisesInsteadOfReadingGarbage) {
  Bytes bytes = BytesOf(TSymbolStyleRec{});
  bytes.pop_back();
  TMemoryStream stream(bytes);
  TByteReader reader(stream);
  EXPECT_THROW(TSymbolStyleRec::Read(reader), EReadError);
}

TEST(StyleOptions, StartWithTheRecordDefaults) {
  EXPECT_EQ(TLineOption().Data(), TLineStyleRec{});
  EXPECT_EQ(TRegionOption().BackColor(), clWhite);
  const TTextOption text;
  EXPECT_EQ(text.FontName(), "Tahoma");
  EXPECT_EQ(text.FontSize(), 8);
  EXPECT_EQ(text.Background(), btNone);
  EXPECT_EQ(text.Alignment(), taLeftJustify);
  const TSymbolOption symbol;
  EXPECT_EQ(symbol.Data().SymbolChar, 97u);
  EXPECT_EQ(symbol.FontName(), "Symbol");
  EXPECT_EQ(symbol.FontSize(), 9);
  EXPECT_EQ(symbol.BackColor(), clNone);
  EXPECT_EQ(symbol.SymbolType(), stInternal);
}

TEST(StyleOptions, FontFlagsAreSingleBitsOfTheStyleByte) {
  TTextOption text;
  TTextStyleRec rec = text.Data();
  rec.FontStyle = fsBold | fsStrikeOut | 0x40;
  text.SetData(rec);
  text.SetfItalic(true);
  EXPECT_EQ(text.Data().FontStyle, fsBold | fsItalic | fsStrikeOut | 0x40);
  text.SetfBold(false);
  text.SetfUnderline(true);
  EXPECT_EQ(text.Data().FontStyle, fsItalic | fsUnderline | fsStrikeOut | 0x40);
  EXPECT_TRUE(text.fItalic());
  EXPECT_FALSE(text.fBold());

  TSymbolOption symbol;
  symbol.SetfStrikeOut(true);
  symbol.SetShadow(true);
  EXPECT_EQ(symbol.Data().FontStyle, fsStrikeOut);
  EXPECT_EQ(symbol.Data().Shadow, 1);
}

TEST(StyleOptions, FontSizeIsKeptWithinTheRecord) {
  TTextOption text;
  text.SetFontSize(70000);
  EXPECT_EQ(text.FontSize(), 32767);
  text.SetFontSize(-70000);
  EXPECT_EQ(text.FontSize(), -32768);
}

TEST(StyleOptions, TextOptionAppliesFontAndColourToACanvas) {
  TTextOption text;
  text.SetFontName("Courier New");
  text.SetFontSize(14);
  text.SetfBold(true);
  text.SetfUnderline(true);
  text.SetFontColor(clRed);
  QImage image(8, 8, QImage::Format_RGB32);
  QPainter canvas(&image);
  text.ApplyTo(canvas);
  EXPECT_EQ(canvas.font().family(), QString("Courier New"));
  EXPECT_EQ(canvas.font().pointSize(), 14);
  EXPECT_TRUE(canvas.font().bold());
  EXPECT_TRUE(canvas.font().underline());
  EXPECT_FALSE(canvas.font().italic());
  EXPECT_EQ(canvas.pen().color(), QColor(255, 0, 0));
}

}  // namespace
