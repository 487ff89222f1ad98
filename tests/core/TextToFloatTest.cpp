// TryTextToFloat against glibc's strtod in the "C" locale, which rounds
// correctly: hard cases by name, then many values at random, compared bit
// for bit.
#include <gtest/gtest.h>

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/StringUtils.h"

namespace {

class TCLocale {
public:
  TCLocale() : FLocale(newlocale(LC_ALL_MASK, "C", nullptr)) {}
  ~TCLocale() { freelocale(FLocale); }
  double Read(const std::string& text) const { return strtod_l(text.c_str(), nullptr, FLocale); }

private:
  locale_t FLocale;
};

uint64_t Bits(double value) {
  uint64_t Out = 0;
  std::memcpy(&Out, &value, sizeof Out);
  return Out;
}

// Empty when the text reads to strtod's bits, else what went wrong.
std::string Mismatch(const TCLocale& c, const std::string& text) {
  double Value = 0;
  if (!TryTextToFloat(text, Value)) return text + ": refused";
  const double Expected = c.Read(text);
  if (Bits(Value) == Bits(Expected)) return {};
  char Message[128];
  std::snprintf(Message, sizeof Message, ": %.17g where strtod gives %.17g", Value, Expected);
  return text + Message;
}

}  // namespace

TEST(TextToFloat, HardCasesReadAsStrtodReadsThem) {
  const TCLocale C;
  const char* Cases[] = {// Halfway between two doubles at the 17th digit and beyond: ties go to even.
                         "9007199254740993", "9007199254740995", "-9007199254740993",
                         "1.00000000000000011102230246251565404236316680908203125",
                         "1.00000000000000011102230246251565404236316680908203126", "0.30000000000000004",
                         // The largest subnormal, the smallest normal and their neighbours.
                         "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308",
                         // Subnormals down to the smallest, and just above half of it.
                         "4.9406564584124654e-324", "2.4703282292062328e-324", "1e-320", "-1e-310",
                         // The largest double, and a text above it that still rounds down to it.
                         "1.7976931348623157e308", "1.7976931348623158e308", "-1.7976931348623157e308",
                         // Exponent forms.
                         "1E5", "1e+5", "-1.5e-3", "1e0", "0e999999", "123.456e-2", "7.038531e-26", "2.5E-0",
                         // Exactly 15, 16 and 17 digits (the fast way takes up to 15).
                         "123456789012345", "0.123456789012345", "12345678.9012345", "999999999999999",
                         "1234567890123456", "9999999999999999", "0.1234567890123456", "12345678901234567",
                         "99999999999999999", "1.2345678901234567",
                         // Leading zeros, which count as digits but add nothing.
                         "000000000000000000001.5", "-00.000001", "0000000000000000000000000000000000000.1", "007",
                         // Forms the files use.
                         "500014.820000", "-3400039.070000", "0.000000", "-0.000000"};
  for (const char* Text : Cases) EXPECT_EQ(Mismatch(C, Text), "");
}

// A value beyond the double range, or a non-zero one that would round to
// zero, is refused rather than read as infinity or 0, and the value is left
// as it was; a zero with any exponent is 0.
TEST(TextToFloat, OutOfRangeIsRefused) {
  for (const char* Text : {"1e309", "-1e309", "1.7976931348623159e308", "1e-400", "-1e-400", "2.4703282292062327e-324",
                           "1e-99999999999999999999", "1e99999999999999999999"}) {
    double Value = 42;
    EXPECT_FALSE(TryTextToFloat(Text, Value)) << Text;
    EXPECT_EQ(Value, 42) << Text;
  }
  double Zero = 1;
  ASSERT_TRUE(TryTextToFloat("-0e-400", Zero));
  EXPECT_TRUE(Zero == 0 && std::signbit(Zero));
}

TEST(TextToFloat, RandomValuesReadAsStrtodReadsThem) {
  const TCLocale C;
  std::mt19937_64 Random(20261213);
  int Failures = 0;
  const auto Check = [&](const std::string& text) {
    const std::string Problem = Mismatch(C, text);
    if (Problem.empty()) return;
    if (++Failures <= 20) ADD_FAILURE() << Problem;
  };
  // Every finite bit pattern, shortest (which must read back to the same
  // bits) and with 17 significant digits.
  for (int I = 0; I < 200000; ++I) {
    const uint64_t Pattern = Random();
    double Value = 0;
    std::memcpy(&Value, &Pattern, sizeof Value);
    if (!std::isfinite(Value)) continue;
    char Text[64];
    *std::to_chars(Text, Text + sizeof Text - 1, Value).ptr = '\0';
    Check(Text);
    double Read = 0;
    if (TryTextToFloat(Text, Read)) EXPECT_EQ(Bits(Read), Pattern) << Text;
    std::snprintf(Text, sizeof Text, "%.17g", Value);
    Check(Text);
  }
  // Decimal texts of up to 15 digits with the point anywhere, the fast way.
  for (int I = 0; I < 200000; ++I) {
    std::string Digits;
    for (size_t Count = 1 + Random() % 15; Digits.size() < Count;) Digits += static_cast<char>('0' + Random() % 10);
    const size_t Point = Random() % (Digits.size() + 1);
    Check((Random() % 2 ? "-" : "") + Digits.substr(0, Point) + "." + Digits.substr(Point));
  }
  EXPECT_EQ(Failures, 0);
}
