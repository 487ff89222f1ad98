#pragma once
// Pascal-runtime style Format, independent of the locale.
//
// Placeholder: %[index:][-][width][.precision]type; "*" in place of the index,
// width or precision takes it from the next argument; "%%" is a percent sign.
// Type letters (either case):
//   d  signed decimal; precision = minimum digits, zero-padded after the sign
//      ("%.4d" of -5 is "-0005"; "%6.0d" of 0 is "     0").
//   u  unsigned decimal; a negative argument is read as its two's complement
//      at its own width (32 bits for types up to 32 bits, else 64).
//   x  upper-case hexadecimal, otherwise as u ("%.4x" of 0x1FF is "01FF").
//   e  scientific "-d.ddddE+ddd": precision = significant digits (default 15,
//      kept within 1..18); the exponent has a sign and at least three digits.
//   f  fixed: precision = decimals (default 2, at most 18).
//   n  as f, with "," between groups of thousands.
//   g  general: precision = significant digits (default 15, within 1..18);
//      fixed notation while the value lies in [0.0001, 10^precision), else
//      scientific written "1.5E20" / "1E-5" (no plus sign, no padding);
//      trailing zeros and a trailing point are dropped.
//   s  text; precision = maximum number of bytes.
// Width pads with blanks on the left, or on the right after "-".
//
// Choices where the classic runtime leaves room:
//   - A floating-point value is first taken to 18 significant digits, then
//     rounded half away from zero at the requested digit ("%.0f" of 2.5 is
//     "3", "%.2f" of 0.125 is "0.13").
//   - A value that rounds to zero prints without a minus sign.
//   - NaN and the infinities print "NAN", "INF" and "-INF".
//   - bool is a whole number (0 or 1); char is a one-character text.
//   - Whole numbers are not accepted by e/f/g/n, nor floats by d/u/x, nor
//     either by s: as in the classic runtime these raise.
//   - An index counts from 0; later placeholders continue after it.
//   - A negative "*" width left-justifies; a negative "*" precision is absent.
//   - Widths and precisions above 1000000 are rejected, and so is a result
//     longer than FormatMaxOutput bytes: format texts come from
//     configuration files, and a short one can repeat a large width through
//     an argument index. That raises EConvertError "Format '<fmt>' would give
//     more than 4194304 characters".
//   - Arguments beyond those the format uses are ignored.
// A missing or mistyped argument, an unknown type letter or a lone "%" at the
// end raises EConvertError "Format '<fmt>' invalid or incompatible with argument".
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of Format. It may refer to the caller's text, so it lives only
// for the call it is written in.
class TFormatArg {
public:
  enum class TKind { Signed, Unsigned, Float, Text, Char };

  TFormatArg(signed char v) : FKind(TKind::Signed), FBits(32), FSigned(v) {}
  TFormatArg(short v) : FKind(TKind::Signed), FBits(32), FSigned(v) {}
  TFormatArg(int v) : FKind(TKind::Signed), FBits(32), FSigned(v) {}
  TFormatArg(long v) : FKind(TKind::Signed), FBits(sizeof(long) * 8), FSigned(v) {}
  TFormatArg(long long v) : FKind(TKind::Signed), FBits(64), FSigned(v) {}
  TFormatArg(unsigned char v) : FKind(TKind::Unsigned), FBits(32), FUnsigned(v) {}
  TFormatArg(unsigned short v) : FKind(TKind::Unsigned), FBits(32), FUnsigned(v) {}
  TFormatArg(unsigned int v) : FKind(TKind::Unsigned), FBits(32), FUnsigned(v) {}
  TFormatArg(unsigned long v) : FKind(TKind::Unsigned), FBits(sizeof(long) * 8), FUnsigned(v) {}
  TFormatArg(unsigned long long v) : FKind(TKind::Unsigned), FBits(64), FUnsigned(v) {}
  // Only a real bool: a pointer must not quietly turn into one.
  template <std::same_as<bool> B>
  TFormatArg(B v) : FKind(TKind::Signed), FBits(32), FSigned(v ? 1 : 0) {}
  TFormatArg(char v) : FKind(TKind::Char), FChar(v) {}
  TFormatArg(float v) : FKind(TKind::Float), FFloat(v) {}
  TFormatArg(double v) : FKind(TKind::Float), FFloat(v) {}
  TFormatArg(const char* v) : FKind(TKind::Text), FText(v ? std::string_view(v) : std::string_view()) {}
  TFormatArg(const std::string& v) : FKind(TKind::Text), FText(v) {}
  TFormatArg(std::string_view v) : FKind(TKind::Text), FText(v) {}

  TKind Kind() const { return FKind; }
  bool IsWhole() const { return FKind == TKind::Signed || FKind == TKind::Unsigned; }
  bool IsNegative() const { return FKind == TKind::Signed && FSigned < 0; }
  // The value as an unsigned number of the argument's width (two's complement
  // for negative values). Whole numbers only.
  uint64_t Bits() const;
  // The magnitude of a whole number.
  uint64_t Magnitude() const;
  double AsDouble() const { return FFloat; }
  std::string_view AsText() const { return FKind == TKind::Char ? std::string_view(&FChar, 1) : FText; }

private:
  TKind FKind;
  int FBits = 64;
  int64_t FSigned = 0;
  uint64_t FUnsigned = 0;
  double FFloat = 0;
  char FChar = 0;
  std::string_view FText;
};

inline constexpr size_t FormatMaxOutput = size_t{1} << 22;

std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args = {});

// Appends what Format("%.<decimals>f") gives for the value, without reading
// a pattern: for writers of millions of numbers.
void AppendFixed(std::string& out, double value, int decimals);
// Appends what Format("%<width>d"), or "%-<width>d" when leftAligned, gives
// for the value, and the text padded as "%<width>s" or "%-<width>s" pads it:
// for writers of millions of lines.
void AppendInteger(std::string& out, int64_t value, int width = 0, bool leftAligned = false);
void AppendPadded(std::string& out, std::string_view text, int width, bool leftAligned);

// The runtime's FloatToStr: Format "%g" with 15 significant digits.
std::string FloatToStr(double value);
