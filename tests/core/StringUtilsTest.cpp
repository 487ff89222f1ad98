/*
 * Tests the free string helpers: trimming and case folding, zero characters, hex conversion, file
 * names, delimited fields and tokens, number checks and conversions, line splitting from text and
 * streams, and finding files whose names start with a given name. Each test feeds literal inputs
 * and compares the outputs. The expected results spell out the edge cases: empty text, missing
 * separators, and failures that leave the output untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/StringUtils.h"
#include "support/TempDir.h"

TEST(StringUtils, CaseAndBlanks) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  // A byte outside the ASCII letters passes through UpperCase unchanged.
  EXPECT_EQ(UpperCase("abc\xE4xyz"), "ABC\xE4XYZ");
  EXPECT_EQ(LowerCase("ABC"), "abc");
  // Surrounding blanks and case are ignored, but "Meters" still differs, and empty text equals
  // text of blanks only.
  EXPECT_TRUE(SameTextTrimmed("  Meter ", "meTER"));
  EXPECT_FALSE(SameTextTrimmed("Meter", "Meters"));
  EXPECT_TRUE(SameTextTrimmed("", "   "));
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_TRUE(IsBlank(""));
  EXPECT_FALSE(IsBlank(" x "));
}

TEST(StringUtils, ZeroCharacters) {
  using namespace std::string_literals;
  EXPECT_EQ(CountChar("a,b,,c", ','), 3u);
  // CutAtZero stops at the first zero character. EnsureTrailingZero adds one only when the text
  // does not already end with one, so empty text becomes a single zero.
  EXPECT_EQ(CutAtZero("abc\0def"s), "abc");
  EXPECT_EQ(CutAtZero("abc"), "abc");
  EXPECT_EQ(EnsureTrailingZero("ab"), "ab\0"s);
  EXPECT_EQ(EnsureTrailingZero("ab\0"s), "ab\0"s);
  EXPECT_EQ(EnsureTrailingZero(""), "\0"s);
}

TEST(StringUtils, Hex) {
  // Output digits are lower case, two per byte.
  EXPECT_EQ(ByteToHex(0x0F), "0f");
  EXPECT_EQ(ByteToHex(0xA0), "a0");
  // The first character gives the high digit: 'a' and 'F' make 10 times 16 plus 15.
  EXPECT_EQ(HexPairToByte('a', 'F'), 0xAF);
  EXPECT_EQ(HexPairToByte('1', '0'), 0x10);
  // Other characters count as their own code: 'z' is 122.
  EXPECT_EQ(HexPairToByte('0', 'z'), 122);
  // Pairs are read between spaces; a trailing space is ignored and an unfinished pair is dropped,
  // so "0" alone gives no bytes.
  EXPECT_EQ(HexTextToBytes("0a 1B"), (std::vector<uint8_t>{0x0A, 0x1B}));
  EXPECT_EQ(HexTextToBytes("0a 1B "), (std::vector<uint8_t>{0x0A, 0x1B}));
  EXPECT_EQ(HexTextToBytes("0a 1"), (std::vector<uint8_t>{0x0A}));
  EXPECT_TRUE(HexTextToBytes("0").empty());
  // Bytes are written as lower-case pairs joined by single spaces, which read back to the same
  // bytes.
  EXPECT_EQ(BytesToHexText({0x00, 0xFF, 0x7E}), "00 ff 7e");
  EXPECT_EQ(HexTextToBytes(BytesToHexText({1, 2, 3})), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(StringUtils, FileNamesAndFields) {
  // Both '/' and '\\' separate folders, only the last extension is cut, and a name starting with a
  // dot is kept whole.
  EXPECT_EQ(FileNameWithoutExt("/maps/vector/roads.VEC"), "roads");
  EXPECT_EQ(FileNameWithoutExt("C:\\maps\\a.b.txt"), "a.b");
  EXPECT_EQ(FileNameWithoutExt("noext"), "noext");
  EXPECT_EQ(FileNameWithoutExt("/x/.hidden"), ".hidden");
  // Field numbers count from 1; an empty field, a number past the last field, and 0 all give empty
  // text.
  EXPECT_EQ(FieldAt("a,b,,d", 1, ','), "a");
  EXPECT_EQ(FieldAt("a,b,,d", 3, ','), "");
  EXPECT_EQ(FieldAt("a,b,,d", 4, ','), "d");
  EXPECT_EQ(FieldAt("a,b,,d", 5, ','), "");
  EXPECT_EQ(FieldAt("a,b", 0, ','), "");

  std::string text = "first second  third";
  // Each call takes text up to the first separator and removes it together with that separator, so
  // two spaces in a row yield one empty token, and the last call empties the text.
  EXPECT_EQ(TakeToken(text), "first");
  EXPECT_EQ(text, "second  third");
  EXPECT_EQ(TakeToken(text), "second");
  EXPECT_EQ(TakeToken(text), "");
  EXPECT_EQ(TakeToken(text), "third");
  EXPECT_EQ(text, "");
  text = "k=v=w";
  // Only the first '=' is consumed; the rest stays in the text.
  EXPECT_EQ(TakeToken(text, '='), "k");
  EXPECT_EQ(text, "v=w");
}

TEST(StringUtils, NumberTests) {
  // A lone minus counts as a number in both checks; no plus sign, blank, exponent or comma is
  // accepted.
  for (const char* yes : {"0", "123", "-", "-42"}) EXPECT_TRUE(IsWholeNumber(yes)) << yes;
  for (const char* no : {"", "+1", "1-", " 1", "1.0", "--1"}) EXPECT_FALSE(IsWholeNumber(no)) << no;
  for (const char* yes : {"1.5", "-.5", "5.", "12", "-"}) EXPECT_TRUE(IsDecimalNumber(yes)) << yes;
  for (const char* no : {"", ".", "1.2.3", "1,5", "1e3"}) EXPECT_FALSE(IsDecimalNumber(no)) << no;
}

TEST(StringUtils, TextToNumbers) {
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } floats[] = {{"1.5", true, 1.5}, {" -2.25 ", true, -2.25}, {"+3", true, 3},           {".5", true, 0.5},
                {"5.", true, 5},    {"1e3", true, 1000},      {"-1.5E-2", true, -0.015}, {"", false, 0},
                {"1,5", false, 0},  {"abc", false, 0},        {"1e", false, 0},          {"inf", false, 0},
                {"nan", false, 0},  {"0x10", false, 0},       {"1e999", false, 0},       {"1 2", false, 0},
                {"-", false, 0},    {".", false, 0}};
  // A failed conversion leaves the output at its -7 sentinel. Surrounding blanks, a plus sign and
  // an exponent are accepted, while infinities, hex, overflow and inner blanks are not.
  for (const auto& c : floats) {
    double value = -7;
    EXPECT_EQ(TryTextToFloat(c.Text, value), c.Ok) << c.Text;
    EXPECT_DOUBLE_EQ(value, c.Ok ? c.Value : -7) << c.Text;
  }
  EXPECT_DOUBLE_EQ(TextToFloatDef("x", 9.5), 9.5);
  EXPECT_DOUBLE_EQ(TextToFloatDef("2.5", 9.5), 2.5);

  int32_t value = 0;
  // The whole 32-bit range converts with blanks and a sign; after the failures below, value still
  // holds the last success.
  EXPECT_TRUE(TryTextToInt(" -2147483648 ", value));
  EXPECT_EQ(value, INT32_MIN);
  EXPECT_TRUE(TryTextToInt("+2147483647", value));
  EXPECT_EQ(value, INT32_MAX);
  for (const char* bad : {"2147483648", "-2147483649", "", "-", "1.0", "12a", "99999999999999999999999"})
    EXPECT_FALSE(TryTextToInt(bad, value)) << bad;
  EXPECT_EQ(value, INT32_MAX);
}

// Decimal texts read to the nearest double, bit for bit: short mantissas as
// well as those of 16 and more digits or with an exponent. The compiler's
// reading of the same literal is the reference.
TEST(StringUtils, TextToFloatIsCorrectlyRounded) {
  const struct {
    const char* Text;
    double Value;
  } cases[] = {{"0.1", 0.1},
               {"500014.82", 500014.82},
               {"-3400039.07", -3400039.07},
               {"2.675", 2.675},
               {"0.000000000000001", 0.000000000000001},
               {"123456789012345", 123456789012345.0},
               {"12345678.9012345", 12345678.9012345},
               {"999999999999999.9", 999999999999999.9},
               {"9007199254740993", 9007199254740993.0},
               {"0.30000000000000004", 0.30000000000000004},
               {"4.35e-5", 4.35e-5},
               {"1.7976931348623157e308", 1.7976931348623157e308}};
  // EXPECT_EQ compares the doubles exactly, not within a tolerance.
  for (const auto& c : cases) {
    double value = 0;
    ASSERT_TRUE(TryTextToFloat(c.Text, value)) << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
  double zero = 1;
  ASSERT_TRUE(TryTextToFloat("-0.00", zero));
  // The minus sign survives on zero.
  EXPECT_TRUE(zero == 0 && std::signbit(zero));
}

TEST(StringUtils, Lines) {
  // A final line end adds no empty line but a second one does, and a lone line end is one empty
  // line.
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitLines("a\n\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitLines("\r\n"), (std::vector<std::string>{""}));
  EXPECT_TRUE(SplitLines("").empty());
  const std::string text = "a\r\n\rb";
  const std::vector<std::string_view> views = SplitLineViews(text);
  ASSERT_EQ(views, (std::vector<std::string_view>{"a", "", "b"}));
  // The views point into text, so text must outlive them.
  EXPECT_EQ(views[2].data(), text.data() + 4);  // into the text, not a copy

  // Lines of every length around steps of eight characters, holding bytes
  // near CR and LF in value that end no line.
  const std::string filler = "ab\x0B\x0C\x0E\x8A\x8D\xC3\xA4 xyz0123456789";
  std::vector<std::string> lines;
  std::string joined;
  // Lengths 0 to 19 cycle through LF, CRLF and CR endings by length modulo 3, and the full filler
  // is added last without any ending.
  for (size_t length = 0; length < 20; ++length) {
    lines.push_back(filler.substr(0, length));
    joined += lines.back() + (length % 3 == 0 ? "\n" : length % 3 == 1 ? "\r\n" : "\r");
  }
  lines.push_back(filler);
  EXPECT_EQ(SplitLines(joined + filler), lines);

  std::istringstream in("one\r\ntwo\rthree\n\nlast");
  std::string line;
  std::vector<std::string> read;
  while (ReadNextLine(in, line)) read.push_back(line);
  EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "three", "", "last"}));
}

TEST(StringUtils, FilesBeginningWithTheNameIgnoreCase) {
  TTempDir dir;
  for (const char* name : {"Roads.VEC", "roads.vaf", "ROADSIDE.txt", "rivers.VEC", "road.VEC"})
    dir.WriteFile(name, "x");
  std::filesystem::create_directory(dir.Path() / "roads.dir");
  // Files in the same folder whose names start with "roads", ignoring case, match. "road.VEC",
  // "rivers.VEC" and the folder "roads.dir" do not, and the expected list puts upper case first.
  const auto found = FilesBeginningWith(dir.Path() / "roads.VEC");
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"ROADSIDE.txt", "Roads.VEC", "roads.vaf"}));
  // A missing folder gives an empty result rather than an error.
  EXPECT_TRUE(FilesBeginningWith(dir.Path() / "missing" / "x.txt").empty());
}
