/*
 * Tests conversion between Windows-style colour values and QColor, and between fixed-size overlay
 * font records and QFont. Plain colours keep red in the low byte. System colours map to fixed RGB
 * values, clNone maps to a transparent colour and clDefault to an invalid one. A record's name
 * field is sixteen bytes and may lack a terminator. A name written from a font is cut to fifteen
 * bytes on a UTF-8 character boundary.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/FontRecord.h"
#include "core/WinColor.h"

TEST(WinColor, PlainColoursHaveRedInTheLowByte) {
  EXPECT_EQ(ColorFromWin(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ColorFromWin(clTeal), QColor(0, 128, 128));
  // In 0x00123456 the low byte 0x56 is red, 0x34 green and 0x12 blue.
  EXPECT_EQ(ColorFromWin(0x00123456), QColor(0x56, 0x34, 0x12));
  for (const uint32_t c : {clBlack, clWhite, clTeal, clSilver, clRed, clBlue, 0x00123456u})
    EXPECT_EQ(WinFromColor(ColorFromWin(c)), c) << std::hex << c;
}

TEST(WinColor, SystemAndReservedColours) {
  EXPECT_EQ(ColorFromWin(clBtnFace), QColor(192, 192, 192));
  EXPECT_EQ(ColorFromWin(clWindow), QColor(255, 255, 255));
  EXPECT_EQ(ColorFromWin(clHighlight), QColor(0, 0, 128));
  EXPECT_EQ(ColorFromWin(clInfoBk), QColor(255, 255, 225));
  // System index 31 comes out black.
  EXPECT_EQ(ColorFromWin(clSystemColor | 31), QColor(0, 0, 0));
  EXPECT_EQ(ColorFromWin(clNone).alpha(), 0);
  EXPECT_EQ(WinFromColor(ColorFromWin(clNone)), clNone);
  EXPECT_FALSE(ColorFromWin(clDefault).isValid());
  EXPECT_EQ(WinFromColor(QColor()), clDefault);
  // Converting back drops alpha, so a half-transparent colour gives its plain RGB value.
  EXPECT_EQ(WinFromColor(QColor(1, 2, 3, 128)), 0x030201u);
}

TEST(FontRecord, RecordToFont) {
  TOverlayFontRec record{};
  std::memcpy(record.Name, "Courier New", 11);
  record.Color = clRed;
  record.Size = 9;
  record.Style = ZEV_FONT_BOLD | ZEV_FONT_UNDERLINE;
  const QFont font = FontFromRecord(record);
  EXPECT_EQ(font.family(), "Courier New");
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_FALSE(font.strikeOut());
}

TEST(FontRecord, NameOfSixteenBytesWithoutTerminator) {
  TOverlayFontRec record{};
  std::memcpy(record.Name, "ABCDEFGHIJKLMNOP", 16);
  // A non-zero colour is set so that reading the name past its sixteen bytes would show extra
  // characters.
  record.Color = 0x11223344;  // must not leak into the name
  EXPECT_EQ(FontRecordName(record), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(FontFromRecord(record).family(), "ABCDEFGHIJKLMNOP");
}

TEST(FontRecord, FontToRecord) {
  QFont font("Arial");
  font.setPointSize(12);
  font.setItalic(true);
  font.setStrikeOut(true);
  const TOverlayFontRec record = RecordFromFont(font, clTeal);
  EXPECT_EQ(FontRecordName(record), "Arial");
  EXPECT_EQ(record.Color, clTeal);
  EXPECT_EQ(record.Size, 12);
  EXPECT_EQ(record.Style, ZEV_FONT_ITALIC | ZEV_FONT_STRIKEOUT);
  // The name field after "Arial" is filled with zeros.
  for (size_t i = 5; i < sizeof record.Name; ++i) EXPECT_EQ(record.Name[i], '\0') << i;
}

TEST(FontRecord, LongNamesAreCutOnACharacterBoundary) {
  QFont font;
  font.setFamily("Liberation Sans Narrow");
  // The name is cut to its first fifteen bytes, giving "Liberation Sans".
  EXPECT_EQ(FontRecordName(RecordFromFont(font, 0)), "Liberation Sans");
  // 宋 and 体 take three bytes each: five of them fill the 15 bytes exactly;
  // after a leading "a" the fifth no longer fits and is dropped whole.
  font.setFamily(QString::fromUtf8("宋体宋体宋"));
  EXPECT_EQ(FontRecordName(RecordFromFont(font, 0)), "宋体宋体宋");
  font.setFamily(QString::fromUtf8("a宋体宋体宋"));
  EXPECT_EQ(FontRecordName(RecordFromFont(font, 0)), "a宋体宋体");
  const TOverlayFontRec record = RecordFromFont(font, 0);
  // The last byte stays zero even when the name fills the field.
  EXPECT_EQ(record.Name[15], '\0');
}
