/*
 * Tests Format, a printf-like formatter that takes a pattern and a braced list of typed arguments,
 * together with AppendFixed, AppendInteger, AppendPadded, FloatToStr and Round. The cases cover
 * widths, precisions, argument indexes and '*', and the hex, scientific, fixed, thousands and
 * general forms. They also cover halves, non-finite values, mismatched arguments raising
 * EConvertError, and a bound of FormatMaxOutput characters on the whole result. Round rounds
 * halves to the even neighbour and raises ERangeError when no int64 holds the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/MathUtils.h"
#include "support/RaisedMessage.h"

TEST(Format, WholeNumbers) {
  EXPECT_EQ(Format("%d", {42}), "42");
  EXPECT_EQ(Format("%d", {-42}), "-42");
  EXPECT_EQ(Format("[%5d]", {42}), "[   42]");
  EXPECT_EQ(Format("[%-5d]", {42}), "[42   ]");
  // For integers, precision pads with zeros after the sign: -5 at precision 4 gives "-0005".
  EXPECT_EQ(Format("%.4d", {-5}), "-0005");
  EXPECT_EQ(Format("%6.0d", {0}), "     0");
  // With precision zero, a zero value is still written as "0".
  EXPECT_EQ(Format("%.0d", {0}), "0");
  EXPECT_EQ(Format("%2.2d:%3.3d", {7, 5}), "07:005");
  EXPECT_EQ(Format("%d", {std::numeric_limits<int64_t>::min()}), "-9223372036854775808");
  EXPECT_EQ(Format("%d", {std::numeric_limits<uint64_t>::max()}), "18446744073709551615");
  EXPECT_EQ(Format("%d %d", {true, false}), "1 0");
  EXPECT_EQ(Format("%d", {static_cast<uint8_t>(200)}), "200");
  EXPECT_EQ(Format("%D", {3}), "3");
}

TEST(Format, UnsignedAndHexReadNegativesAtTheirWidth) {
  // Arguments of 32 bits or fewer are read as 32-bit unsigned, so -1, and also int8 -1, give
  // 2^32-1. Only a 64-bit argument is read at 64 bits.
  EXPECT_EQ(Format("%u", {-1}), "4294967295");
  EXPECT_EQ(Format("%u", {static_cast<int8_t>(-1)}), "4294967295");
  EXPECT_EQ(Format("%u", {int64_t{-1}}), "18446744073709551615");
  // Both %x and %X write uppercase digits.
  EXPECT_EQ(Format("%x", {255}), "FF");
  EXPECT_EQ(Format("%X", {0xabcdefu}), "ABCDEF");
  EXPECT_EQ(Format("%.4x", {1}), "0001");
  EXPECT_EQ(Format("%.4x", {0x1FF}), "01FF");
  // Precision is a minimum number of digits, and a longer value is not cut.
  EXPECT_EQ(Format("%.4x", {0x12345}), "12345");
  EXPECT_EQ(Format("%x", {-1}), "FFFFFFFF");
  EXPECT_EQ(Format("%x", {int64_t{-2}}), "FFFFFFFFFFFFFFFE");
  EXPECT_EQ(Format("[%-6.2x]", {10}), "[0A    ]");
}

TEST(Format, Scientific) {
  // Without a precision, scientific form writes 15 significant digits and a signed three-digit
  // exponent.
  EXPECT_EQ(Format("%e", {1234.5}), "1.23450000000000E+003");
  // Precision counts significant digits, not decimals: 3 gives 1.23.
  EXPECT_EQ(Format("%.3e", {0.000123456}), "1.23E-004");
  EXPECT_EQ(Format("%e", {0.0}), "0.00000000000000E+000");
  EXPECT_EQ(Format("%.2e", {-9.99}), "-1.0E+001");
  // With one significant digit, no decimal point is written.
  EXPECT_EQ(Format("%.1e", {1e300}), "1E+300");
  EXPECT_EQ(Format("%.4e", {-1.5e-10}), "-1.500E-010");
  EXPECT_EQ(Format("[%12.3e]", {5.0}), "[   5.00E+000]");
}

TEST(Format, FixedRoundsHalvesAwayFromZero) {
  // Without a precision, fixed form writes two decimals.
  EXPECT_EQ(Format("%f", {3.14159}), "3.14");
  EXPECT_EQ(Format("%.6f", {1.5}), "1.500000");
  EXPECT_EQ(Format("%.0f", {2.5}), "3");
  EXPECT_EQ(Format("%.0f", {-2.5}), "-3");
  EXPECT_EQ(Format("%.0f", {0.4}), "0");
  EXPECT_EQ(Format("%.2f", {0.125}), "0.13");
  EXPECT_EQ(Format("%.2f", {999.999}), "1000.00");
  EXPECT_EQ(Format("%.3f", {0.0005}), "0.001");
  // A value that rounds to zero loses its minus sign, unlike printf's "-0.00".
  EXPECT_EQ(Format("%.2f", {-0.001}), "0.00");
  EXPECT_EQ(Format("%.2f", {1e20}), "100000000000000000000.00");
  EXPECT_EQ(Format("[%8.3f]", {-1.5}), "[  -1.500]");
  EXPECT_EQ(Format("%f", {1.5f}), "1.50");
  EXPECT_EQ(Format("%.6f", {-123.4567891}), "-123.456789");
}

// Halves are judged on the value's 18 significant digits, so a value whose
// shortest form ends in a 5 may round either way.
TEST(Format, FixedJudgesHalvesOnEighteenDigits) {
  // Each trailing comment below gives the value's 18 significant digits, which decide the
  // rounding.
  const struct {
    const char* Pattern;
    double Value;
    const char* Text;
  } cases[] = {
      {"%.6f", 0.1234565, "0.123456"},        // 1.23456499999999997e-01
      {"%.6f", 1234.0000005, "1234.000000"},  // 1.23400000049999994e+03
      {"%.6f", 1.0000005, "1.000001"},        // 1.00000050000000007e+00
      {"%.2f", 2.675, "2.67"},                // 2.67499999999999982e+00
      {"%.6f", 0.3, "0.300000"},
      {"%.6f", 500012.345, "500012.345000"},
      {"%.2f", 500012.345, "500012.34"},      // 5.00012344999999972e+05
      {"%.17f", 0.1, "0.10000000000000001"},  // beyond the shortest digits
      {"%.6f", -0.0000125, "-0.000013"},      // 1.25000000000000006e-05
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.Pattern, {c.Value}), c.Text) << c.Pattern << " " << c.Value;
}

// Away from halves the fixed form is the exact binary value rounded, which
// glibc's printf writes too (it differs only on halves and by writing
// "-0.00" where the sign has been rounded away). Coordinates with two
// decimals written with six, and values of every magnitude with up to 12
// digits before the rounding place (where the 18 digits judged by the
// slower way and the exact value practically never disagree on a half).
TEST(Format, FixedAgreesWithTheExactExpansion) {
  // A fixed seed makes all 40000 cases the same on every run.
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<int64_t> hundredths(-100000000000, 100000000000);
  std::uniform_real_distribution<double> exponent(-14, 1);
  for (int i = 0; i < 40000; ++i) {
    // Odd iterations write two-decimal values with six decimals. Even iterations cycle through 0
    // to 9 decimals, with magnitudes from 10^(-3-decimals) up to 10^(12-decimals), and every other
    // even case is negative.
    const int decimals = i % 2 ? 6 : i / 2 % 10;
    const double value = i % 2 ? static_cast<double>(hundredths(random)) / 100
                               : std::pow(10.0, exponent(random) + 11 - decimals) * (i % 4 ? 1 : -1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
    std::string text = "x";
    AppendFixed(text, value, decimals);
    // printf may write a minus sign before a result that rounded to zero. When no non-zero digit
    // appears, the expected text skips that leading '-' to match AppendFixed.
    const bool zero = std::string(expected).find_first_of("123456789") == std::string::npos;
    ASSERT_EQ(text, "x" + std::string(expected + (zero && expected[0] == '-'))) << value << " " << decimals;
  }
}

TEST(Format, AppendedIntegersAndTextsPadAsThePatternsDo) {
  const int64_t Values[] = {0, 7, -7, 12345, -123456, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
  for (const int64_t Value : Values)
    for (const int Width : {0, 1, 5, 16})
      for (const bool Left : {false, true}) {
        const std::string Pattern = std::string("%") + (Left ? "-" : "") + std::to_string(Width) + "d";
        std::string Text = "x";
        AppendInteger(Text, Value, Width, Left);
        // Each of the 9 values, at each of 4 widths and both alignments, must match what the "%d"
        // pattern gives.
        EXPECT_EQ(Text, "x" + Format(Pattern, {static_cast<long long>(Value)})) << Pattern << " " << Value;
      }
  for (const std::string_view Word : {"", "Polygon", "a longer text than the width"})
    for (const bool Left : {false, true}) {
      std::string Text;
      AppendPadded(Text, Word, 10, Left);
      EXPECT_EQ(Text, Format(Left ? "%-10s" : "%10s", {Word}));
    }
}

TEST(Format, NumberWithThousandSeparators) {
  // The default precision is two, with a comma every three digits of the integer part.
  EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
  EXPECT_EQ(Format("%.0n", {-1234.5}), "-1,235");
  EXPECT_EQ(Format("%n", {999.0}), "999.00");
  EXPECT_EQ(Format("%.1n", {100000.0}), "100,000.0");
  EXPECT_EQ(Format("%n", {0.5}), "0.50");
}

TEST(Format, General) {
  // General form drops trailing zeros. It shows at most 15 significant digits, so 0.1+0.2 prints
  // as 0.3.
  EXPECT_EQ(Format("%g", {0.1 + 0.2}), "0.3");
  EXPECT_EQ(Format("%g", {100.0}), "100");
  EXPECT_EQ(Format("%g", {-1.5}), "-1.5");
  EXPECT_EQ(Format("%g", {0.0}), "0");
  EXPECT_EQ(Format("%g", {123456789012345.0}), "123456789012345");
  // Sixteen or more integer digits, or a value below 0.0001, switch to exponent form with no plus
  // sign and no padding in the exponent.
  EXPECT_EQ(Format("%g", {1e15}), "1E15");
  EXPECT_EQ(Format("%g", {1e20}), "1E20");
  EXPECT_EQ(Format("%g", {0.0001}), "0.0001");
  EXPECT_EQ(Format("%g", {0.00001}), "1E-5");
  EXPECT_EQ(Format("%g", {1.5e-7}), "1.5E-7");
  // In general form, precision also counts significant digits: 1234 with 3 gives 1.23E3.
  EXPECT_EQ(Format("%.3g", {1234.0}), "1.23E3");
  EXPECT_EQ(Format("%.3g", {0.0012345}), "0.00123");
  EXPECT_EQ(FloatToStr(2.0 / 3.0), "0.666666666666667");
}

TEST(Format, NonFiniteValues) {
  EXPECT_EQ(Format("%f", {std::nan("")}), "NAN");
  // Non-finite values ignore the precision but are still padded to the width.
  EXPECT_EQ(Format("[%5.1f]", {HUGE_VAL}), "[  INF]");
  EXPECT_EQ(Format("%e", {-HUGE_VAL}), "-INF");
}

TEST(Format, Text) {
  const std::string s = "abc";
  EXPECT_EQ(Format("%s", {"abc"}), "abc");
  EXPECT_EQ(Format("[%5s]", {s}), "[  abc]");
  EXPECT_EQ(Format("[%-5s]", {std::string_view(s)}), "[abc  ]");
  EXPECT_EQ(Format("%.2s", {s}), "ab");
  // A char argument counts as text, and a null C string writes nothing.
  EXPECT_EQ(Format("%s%s", {'x', static_cast<const char*>(nullptr)}), "x");
  EXPECT_EQ(Format("100%% %s", {"sure"}), "100% sure");
  // Extra arguments are ignored.
  EXPECT_EQ(Format("no placeholders", {1}), "no placeholders");
}

TEST(Format, IndexAndStar) {
  EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
  // After an indexed placeholder, a plain one takes the next index: %1:s, then %s takes index 2.
  EXPECT_EQ(Format("%1:s %s", {"a", "b", "c"}), "b c");
  EXPECT_EQ(Format("%0:s%0:s", {"x"}), "xx");
  EXPECT_EQ(Format("[%*d]", {5, 42}), "[   42]");
  EXPECT_EQ(Format("[%-*d]", {4, 7}), "[7   ]");
  // A negative '*' width means left alignment. A negative '*' precision falls back to the default
  // of two decimals.
  EXPECT_EQ(Format("[%*d]", {-4, 7}), "[7   ]");
  EXPECT_EQ(Format("%.*f", {3, 1.0}), "1.000");
  EXPECT_EQ(Format("%.*f", {-1, 1.0}), "1.00");
}

TEST(Format, InvalidOrMistypedArgumentsRaise) {
  // The message quotes the whole pattern.
  const char* const message = "Format '%d %d' invalid or incompatible with argument";
  try {
    Format("%d %d", {1});
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), message);
  }
  EXPECT_THROW(Format("%d"), EConvertError);
  EXPECT_THROW(Format("%d", {"x"}), EConvertError);
  EXPECT_THROW(Format("%d", {1.0}), EConvertError);
  EXPECT_THROW(Format("%x", {'c'}), EConvertError);
  EXPECT_THROW(Format("%s", {1}), EConvertError);
  EXPECT_THROW(Format("%f", {1}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
  EXPECT_THROW(Format("abc%", {1}), EConvertError);
  EXPECT_THROW(Format("%5", {1}), EConvertError);
  // An index past the end of the argument list raises.
  EXPECT_THROW(Format("%1:d", {1}), EConvertError);
  EXPECT_THROW(Format("%*d", {"x", 1}), EConvertError);
  // A width too large to parse raises.
  EXPECT_THROW(Format("%99999999999d", {1}), EConvertError);
}

TEST(Format, TheWholeResultIsBounded) {
  // A short format that repeats a large width through an argument index.
  std::string bomb;
  while (bomb.size() < 1000) bomb += "%0:999999d";
  // Each ten-character piece asks for nearly a million characters, so the pattern exceeds the
  // bound. The message quotes the pattern and gives the limit.
  EXPECT_EQ(RaisedMessage<EConvertError>([&] { Format(bomb, {1}); }),
            "Format '" + bomb + "' would give more than 4194304 characters");
  // Five of these widths exceed the bound while four fit, as a later check shows, so the limit
  // applies to the sum.
  EXPECT_THROW(Format("%0:999999d%0:999999d%0:999999d%0:999999d%0:999999d", {1}), EConvertError);
  // A text at the bound plus one more character is refused.
  EXPECT_THROW(Format("%s%s", {std::string(FormatMaxOutput, 'a'), "b"}), EConvertError);
  EXPECT_THROW(Format(std::string(FormatMaxOutput + 1, 'x')), EConvertError);

  // Up to the bound, widths, precisions and texts all count.
  EXPECT_EQ(Format("%0:1000000d%0:1000000d%0:1000000d%0:1000000d", {1}).size(), 4000000u);
  // A text plus a million-digit precision lands exactly on FormatMaxOutput, which is still
  // allowed.
  EXPECT_EQ(Format("%s%.*d", {std::string(FormatMaxOutput - 1000000, 'a'), 1000000, 7}).size(), FormatMaxOutput);
  EXPECT_EQ(Format("%-*s|", {1000000, "x"}).size(), 1000001u);
}

TEST(Round, HalvesGoToTheEvenNeighbour) {
  const struct {
    double Value;
    int64_t Expected;
  } cases[] = {{0.5, 0},
               {1.5, 2},
               {2.5, 2},
               {3.5, 4},
               {-0.5, 0},
               {-1.5, -2},
               {-2.5, -2},
               {2.4, 2},
               {2.6, 3},
               {-2.6, -3},
               {0.49999999999999994, 0},
               {4503599627370497.0, 4503599627370497},
               {-9223372036854775808.0, std::numeric_limits<int64_t>::min()}};
  // 0.49999999999999994 is the largest double below one half, which adding one half and flooring
  // would turn into 1. 4503599627370497 is 2^52+1 and must come back exact.
  for (const auto& c : cases) EXPECT_EQ(Round(c.Value), c.Expected) << c.Value;
}

TEST(Round, ValuesWithoutAWholeNumberRaise) {
  EXPECT_THROW(Round(std::nan("")), ERangeError);
  EXPECT_THROW(Round(HUGE_VAL), ERangeError);
  // 2^63 is one past the largest int64, so it raises, while -2^63 is accepted.
  EXPECT_THROW(Round(9223372036854775808.0), ERangeError);
}
