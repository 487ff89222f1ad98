#include "core/CodePage.h"

#include <gtest/gtest.h>

namespace {

struct TDecodeCase {
  const char* CodePage;
  std::string Bytes;
  std::string Utf8;
  size_t Replaced;
};

}  // namespace

// Expected characters from the published code page charts: CP1252 0x80 is
// the euro sign, CP1251 0xC0 Cyrillic A, GBK D6 D0 "中", CP932 95 5C "表".
TEST(CodePage, DecodesToUtf8AndReplacesWhatIsNoCharacter) {
  const TDecodeCase Cases[] = {
      {"CP1252", "Stra\xDF\x65 \x80", "Straße €", 0},
      {"CP1251", "\xC0\xE1\xE2", "Абв", 0},
      {"CP936", "\xD6\xD0\xCE\xC4", "中文", 0},
      {"CP932", "\x95\x5C", "表", 0},
      {"CP936", "a\xD6", "a\xEF\xBF\xBD", 1},   // a lead byte cut off at the end
      {"CP1252", "\x81x", "\xEF\xBF\xBDx", 1},  // a byte CP1252 leaves undefined
      {"UTF-8", "ok \xC3\xA9 \xFF", "ok é \xEF\xBF\xBD", 1},
      {"", "caf\xC3\xA9", "café", 0},  // neutral and valid UTF-8: kept
      {"", "caf\xE9", "café", 0},      // neutral, no UTF-8: Windows Latin 1
      {"NO-SUCH-CODE-PAGE", "caf\xE9", "café", 0},
  };
  for (const TDecodeCase& Case : Cases) {
    TCodePageDecoder Decoder(Case.CodePage);
    EXPECT_EQ(Decoder.Decode(Case.Bytes), Case.Utf8) << Case.CodePage << " " << Case.Bytes;
    EXPECT_EQ(Decoder.Replaced(), Case.Replaced) << Case.CodePage;
    EXPECT_TRUE(IsValidUtf8(Decoder.Decode(Case.Bytes)));
  }
  EXPECT_FALSE(TCodePageDecoder("NO-SUCH-CODE-PAGE").Available());
  EXPECT_TRUE(TCodePageDecoder("CP1251").Available());
}

TEST(CodePage, ValidUtf8) {
  EXPECT_TRUE(IsValidUtf8("plain \xE4\xB8\xAD \xF0\x9F\x98\x80"));
  for (const char* Bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80"})
    EXPECT_FALSE(IsValidUtf8(Bad)) << Bad;
}

// Names as GDAL's MapInfo driver writes them for each encoding, the
// language driver ids of the shapefile attribute table, ".cpg" texts.
TEST(CodePage, SourcesNameTheirCodePages) {
  const std::pair<const char*, const char*> Charsets[] = {
      {"WindowsLatin1", "CP1252"},     {"WindowsCyrillic", "CP1251"}, {"WindowsSimpChinese", "CP936"},
      {"WindowsTradChinese", "CP950"}, {"WindowsJapanese", "CP932"},  {"WindowsBalticRim", "CP1257"},
      {"ISO8859_2", "ISO-8859-2"},     {"CodePage437", "CP437"},      {"Neutral", ""},
      {"windowslatin2", "CP1250"}};
  for (const auto& [Charset, CodePage] : Charsets) EXPECT_EQ(CodePageOfMapInfoCharset(Charset), CodePage) << Charset;
  EXPECT_FALSE(CodePageOfMapInfoCharset("Klingon"));
  EXPECT_FALSE(CodePageOfMapInfoCharset("CodePageX"));

  EXPECT_EQ(CodePageOfDbfLanguageDriver(0x57), "CP1252");
  EXPECT_EQ(CodePageOfDbfLanguageDriver(0xC9), "CP1251");
  EXPECT_EQ(CodePageOfDbfLanguageDriver(0x4D), "CP936");
  EXPECT_EQ(CodePageOfDbfLanguageDriver(0x01), "CP437");
  EXPECT_EQ(CodePageOfDbfLanguageDriver(0), "");
  EXPECT_FALSE(CodePageOfDbfLanguageDriver(0xEE));

  EXPECT_EQ(CodePageOfCpgText("UTF-8\r\n"), "UTF-8");
  EXPECT_EQ(CodePageOfCpgText("1252"), "CP1252");
  EXPECT_EQ(CodePageOfCpgText("ANSI 1251"), "CP1251");
  EXPECT_EQ(CodePageOfCpgText("88591"), "ISO-8859-1");
  EXPECT_EQ(CodePageOfCpgText("CP936"), "CP936");
}
