/*
 * Format's TFormatter walks the pattern once, copies literal text, and for each placeholder reads
 * index, alignment, width and precision, converts the next argument and pads it, checking the size
 * against FormatMaxOutput before each append. Floats become TDecimal, a digit string with a
 * decimal exponent taken from to_chars and rounded half away from zero. Fixed notation first tries
 * a direct integer route from the binary value and falls back to the decimal route near halves or
 * for large products. AppendFixed, AppendInteger and AppendPadded give the same text without
 * reading a pattern.
 */
#include "core/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "core/Exceptions.h"

// A signed argument of 32 bits or fewer keeps only its low 32 bits: -1 gives 0xFFFFFFFF under %u
// or %x, while a 64-bit -1 gives sixteen F digits.
uint64_t TFormatArg::Bits() const {
  if (FKind == TKind::Unsigned) return FUnsigned;
  const auto raw = static_cast<uint64_t>(FSigned);
  return FBits == 32 ? (raw & 0xFFFFFFFFu) : raw;
}

uint64_t TFormatArg::Magnitude() const {
  if (FKind == TKind::Unsigned) return FUnsigned;
  // Negate in unsigned arithmetic so that the smallest int64 survives.
  return FSigned < 0 ? 0 - static_cast<uint64_t>(FSigned) : static_cast<uint64_t>(FSigned);
}

namespace {

// Bound on widths, precisions and argument indices, whether written as digits or taken through
// '*'.
constexpr int MaxCount = 1000000;
// Significant digits of every float conversion, and the most decimals f and n give.
constexpr int MaxDigits = 18;

// A finite value as 0.D1D2D3... x 10^Exponent; no digits means zero.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  // Example: 123.4 is Digits "1234" with Exponent 3, and 0.05 is "5" with Exponent -1.
  int Exponent = 0;
};

// Afterwards Digits has no trailing '0', and zero is the empty string with Exponent 0.
void StripTrailingZeros(TDecimal& d) {
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.Exponent = 0;
}

// The value's digits as to_chars writes them in scientific form: the
// shortest that read back as the value, or `digits` correctly rounded ones.
TDecimal DecimalOf(double value, std::optional<int> digits) {
  TDecimal d;
  d.Negative = std::signbit(value);
  // Zero of either sign gives no digits, so Sign prints no minus for -0.
  if (value == 0) return d;
  char buf[64];
  const double magnitude = std::fabs(value);
  // Scientific precision counts the digits after the point, hence digits - 1; one byte is kept for
  // the terminator.
  const std::to_chars_result end =
      digits ? std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, *digits - 1)
             : std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific);
  *end.ptr = '\0';
  char* exponent = std::strchr(buf, 'e');
  d.Digits.push_back(buf[0]);
  if (buf[1] == '.') d.Digits.append(buf + 2, exponent);
  // The 'e' is always present in scientific form. "1.234e+02" gives Digits "1234" and Exponent 3,
  // that is 0.1234 x 10^3.
  d.Exponent = std::atoi(exponent + 1) + 1;
  StripTrailingZeros(d);
  return d;
}

// The value's 18 significant digits, on which rounding is judged.
TDecimal ToDecimal(double value) { return DecimalOf(value, MaxDigits); }

// Keeps the first `count` digits, rounding half away from zero.
void RoundToDigits(TDecimal& d, int count) {
  if (count >= static_cast<int>(d.Digits.size())) return;
  // The rounding position lies before the first digit, so the value is under a tenth of the last
  // kept unit and becomes zero; 0.06 at 0 decimals gives count -1.
  if (count < 0) {
    d.Digits.clear();
    d.Exponent = 0;
    return;
  }
  // Only the first dropped digit decides: 5 or more rounds the magnitude up.
  const bool up = d.Digits[count] >= '5';
  d.Digits.resize(count);
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
    if (i >= 0) {
      ++d.Digits[i];
    } else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  StripTrailingZeros(d);
}

char DigitAt(const TDecimal& d, int index) {
  // Places before the first digit or past the last read as '0', supplying the leading zeros of a
  // fraction and the trailing zeros of a whole part.
  return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[index] : '0';
}

std::string Sign(const TDecimal& d) { return d.Negative && !d.Digits.empty() ? "-" : ""; }

std::string GroupThousands(const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three: "1234567" gives
    // "1,234,567".
    if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(whole[i]);
  }
  return out;
}

// Digits of the value good enough to round at `decimals`. Rounding the
// 18-digit form and rounding the shortest digits agree unless the rounding
// position lies beyond 15 digits, or the shortest digits end in a 5 right
// there (the 18-digit form may read 4999...): only then is the slower form
// needed.
TDecimal FixedDecimal(double value, int decimals) {
  constexpr size_t SafeDigits = 15;
  TDecimal d = DecimalOf(value, std::nullopt);
  const int position = d.Exponent + decimals;
  // A tie is when the shortest digits end one place past the rounding position with a 5, as
  // "12345" for 12.345 at 2 decimals, where 4 digits are kept.
  const bool tie = position >= 0 && static_cast<size_t>(position) + 1 == d.Digits.size() && d.Digits.back() == '5';
  if (d.Digits.size() > SafeDigits || position > static_cast<int>(SafeDigits) || tie) return ToDecimal(value);
  return d;
}

// Rounding straight from the binary value: its exact product with
// 10^decimals (the rounded product and, from fma, its error) is a whole
// number and a fraction. The 18-digit form is off by at most 0.005 in that
// last place while the product stays below 2^50, so unless the fraction
// lies within 0.01 of a half both round alike; near a half the 18-digit
// form decides. Large vector maps write millions of coordinates this way.
bool TryAppendFixedDirect(std::string& out, double value, int decimals) {
  static constexpr auto PowersOfTen = [] {
    std::array<uint64_t, 16> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  // The table holds 10^0 to 10^15, so more decimals take the slower route.
  if (decimals < 0 || decimals >= static_cast<int>(PowersOfTen.size())) return false;
  const double magnitude = std::fabs(value);
  const double scale = static_cast<double>(PowersOfTen[decimals]);
  const double product = magnitude * scale;
  // A negated comparison, so NaN and infinity fall back as well.
  if (!(product < 0x1p50)) return false;
  const auto whole = static_cast<uint64_t>(product);  // the floor: product is not negative
  // The fractional part of the rounded product plus fma's exact error of that rounding.
  const double fraction = (product - static_cast<double>(whole)) + std::fma(magnitude, scale, -product);
  if (std::fabs(fraction - 0.5) < 0.01) return false;
  // Example: 3.14159 at 2 decimals gives product 314.159, whole 314 and fraction 0.159, so rounded
  // stays 314.
  uint64_t rounded = whole + (fraction > 0.5 ? 1 : 0);
  // A value that rounds to zero, such as -0.001 at 2 decimals, loses its minus sign.
  const bool negative = std::signbit(value) && rounded != 0;
  // Digits from the last backwards, two at a time; at least one before the
  // point.
  static constexpr auto Pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
  }();
  // Below 2^50 there are at most 16 digits, plus point and sign.
  char text[40];
  char* first = std::end(text);
  const auto takePair = [&] {
    first -= 2;
    std::copy_n(&Pairs[2 * (rounded % 100)], 2, first);
    rounded /= 100;
  };
  const auto takeDigit = [&] {
    *--first = static_cast<char>('0' + rounded % 10);
    rounded /= 10;
  };
  // Fractional digits come first, from the right. 3.14159 at 3 decimals is rounded 3142: pair
  // "42", single "1", the point, then "3", giving "3.142".
  for (int place = 0; place + 2 <= decimals; place += 2) takePair();
  if (decimals % 2 == 1) takeDigit();
  if (decimals > 0) *--first = '.';
  while (rounded >= 100) takePair();
  // At least one digit precedes the point, so 0 prints as "0".
  if (rounded >= 10)
    takePair();
  else
    takeDigit();
  if (negative) *--first = '-';
  out.append(first, std::end(text));
  return true;
}

void AppendFixedText(std::string& out, double value, int decimals, bool thousands) {
  // Only without grouping; a refusal leaves out untouched, and the decimal route takes over.
  if (!thousands && TryAppendFixedDirect(out, value, decimals)) return;
  TDecimal d = FixedDecimal(value, decimals);
  RoundToDigits(d, d.Exponent + decimals);
  if (d.Negative && !d.Digits.empty()) out.push_back('-');
  // No whole digits, as for 0.25 with Exponent 0: the whole part is "0".
  if (d.Exponent <= 0) {
    out.push_back('0');
  } else if (thousands) {
    std::string whole;
    for (int i = 0; i < d.Exponent; ++i) whole.push_back(DigitAt(d, i));
    out += GroupThousands(whole);
  } else {
    for (int i = 0; i < d.Exponent; ++i) out.push_back(DigitAt(d, i));
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int k = 0; k < decimals; ++k) out.push_back(DigitAt(d, d.Exponent + k));
  }
}

std::string FixedText(double value, int decimals, bool thousands) {
  std::string out;
  AppendFixedText(out, value, decimals, thousands);
  return out;
}

std::string ScientificText(double value, int digits) {
  TDecimal d = ToDecimal(value);
  // Rounding can carry: 9996 at 3 digits becomes Digits "1" with Exponent 5 and prints
  // "1.00E+004".
  RoundToDigits(d, digits);
  std::string out = Sign(d);
  out.push_back(DigitAt(d, 0));
  if (digits > 1) {
    out.push_back('.');
    for (int i = 1; i < digits; ++i) out.push_back(DigitAt(d, i));
  }
  // The d.ddd form is one place below Exponent; zero prints exponent 0.
  const int exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
  char buf[16];
  // Double exponents have at most three digits, so the text always fits the buffer.
  std::snprintf(buf, sizeof buf, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buf;
}

std::string GeneralText(double value, int digits) {
  TDecimal d = ToDecimal(value);
  RoundToDigits(d, digits);
  if (d.Digits.empty()) return "0";
  const int count = static_cast<int>(d.Digits.size());
  std::string out = Sign(d);
  // Exponent above digits means the value is at least 10^digits, and below -3 means under 0.0001:
  // 0.0001 has Exponent -3 and prints "0.0001", while 0.00001 prints "1E-5".
  if (d.Exponent > digits || d.Exponent < -3) {
    out.push_back(d.Digits[0]);
    if (count > 1) out += "." + d.Digits.substr(1);
    return out + "E" + std::to_string(d.Exponent - 1);
  }
  // 0.0012 (Digits "12", Exponent -2) gives "0." plus two zeros plus "12".
  if (d.Exponent <= 0) return out + "0." + std::string(-d.Exponent, '0') + d.Digits;
  // DigitAt pads the whole part: 1500 (Digits "15", Exponent 4) prints "1500".
  for (int i = 0; i < d.Exponent; ++i) out.push_back(DigitAt(d, i));
  if (count > d.Exponent) out += "." + d.Digits.substr(d.Exponent);
  return out;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string WholeText(uint64_t magnitude, int base, bool negative, int minDigits) {
  char buf[32];
  // to_chars writes lower-case hexadecimal, raised to upper case below.
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, base).ptr;
  std::string digits(buf, end);
  if (base == 16)
    for (char& c : digits)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  // A precision of -1 or 0 adds nothing, and to_chars writes "0" for zero, so "%.0d" of 0 is "0".
  if (minDigits > static_cast<int>(digits.size())) digits.insert(0, minDigits - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

class TFormatter {
public:
  // Holds views of the pattern and the arguments, which live only for the Format call.
  TFormatter(std::string_view fmt, std::initializer_list<TFormatArg> args) : FFmt(fmt), FArgs(args) {}

  std::string Run() {
    while (FPos < FFmt.size()) {
      const char c = FFmt[FPos++];
      if (c != '%') {
        Append(std::string_view(&c, 1));
      } else if (FPos < FFmt.size() && FFmt[FPos] == '%') {
        Append("%");
        ++FPos;
      } else {
        Placeholder();
      }
    }
    return FOut;
  }

private:
  [[noreturn]] void Fail() const {
    throw EConvertError("Format '" + std::string(FFmt) + "' invalid or incompatible with argument");
  }

  // Checked before anything is allocated: the result stays within
  // FormatMaxOutput bytes.
  void Reserve(size_t length) const {
    // Subtracting from the limit cannot wrap, since FOut never grows past FormatMaxOutput.
    if (length > FormatMaxOutput - FOut.size())
      throw EConvertError("Format '" + std::string(FFmt) + "' would give more than " + std::to_string(FormatMaxOutput) +
                          " characters");
  }

  void Append(std::string_view text) {
    Reserve(text.size());
    FOut += text;
  }

  const TFormatArg& NextArg() {
    if (FArgIndex >= FArgs.size()) Fail();
    // FArgIndex may have been moved by an index, forwards or back; past the end it raises.
    return FArgs.begin()[FArgIndex++];
  }

  // Digits or "*" (a whole-number argument); nullopt when neither is there.
  std::optional<int64_t> Count() {
    if (FPos < FFmt.size() && FFmt[FPos] == '*') {
      ++FPos;
      const TFormatArg& a = NextArg();
      // A '*' argument must be whole, with a magnitude within MaxCount; its sign is returned for
      // the caller to use.
      if (!a.IsWhole() || a.Magnitude() > MaxCount) Fail();
      const auto m = static_cast<int64_t>(a.Magnitude());
      return a.IsNegative() ? -m : m;
    }
    const size_t start = FPos;
    int64_t value = 0;
    while (FPos < FFmt.size() && FFmt[FPos] >= '0' && FFmt[FPos] <= '9') {
      value = value * 10 + (FFmt[FPos++] - '0');
      // Checked after each digit, so a long run of digits fails before it can overflow.
      if (value > MaxCount) Fail();
    }
    if (FPos == start) return std::nullopt;
    return value;
  }

  void Placeholder() {
    bool left = false;
    std::optional<int64_t> width = Count();
    // A number followed by ':' was an index, not a width: it picks the next argument, and '-' and
    // a width may follow it.
    if (width && FPos < FFmt.size() && FFmt[FPos] == ':') {
      ++FPos;
      if (*width < 0) Fail();
      FArgIndex = static_cast<size_t>(*width);
      width.reset();
    }
    if (!width) {
      if (FPos < FFmt.size() && FFmt[FPos] == '-') {
        left = true;
        ++FPos;
      }
      width = Count();
    }
    // Only a '*' width can be negative here; it turns into left alignment.
    if (width && *width < 0) {
      left = true;
      width = -*width;
    }
    int precision = -1;
    if (FPos < FFmt.size() && FFmt[FPos] == '.') {
      ++FPos;
      const std::optional<int64_t> p = Count();
      // A bare '.' means precision 0; a negative '*' value becomes -1, which counts as absent.
      precision = p ? static_cast<int>(std::max<int64_t>(*p, -1)) : 0;
    }
    // A placeholder that ends before its type letter, such as a trailing "%5", raises.
    if (FPos >= FFmt.size()) Fail();
    const char type = FFmt[FPos++];
    const std::string text = Convert(type, NextArg(), precision);
    const size_t padding = width && static_cast<size_t>(*width) > text.size() ? *width - text.size() : 0;
    // Text and padding are checked together before anything is appended.
    Reserve(text.size() + padding);
    if (!left) FOut.append(padding, ' ');
    FOut += text;
    if (left) FOut.append(padding, ' ');
  }

  std::string Convert(char type, const TFormatArg& a, int precision) const {
    switch (type) {
      case 'd':
      case 'D':
        if (!a.IsWhole()) Fail();
        // Sign and magnitude are written separately, so the smallest int64 prints correctly.
        return WholeText(a.Magnitude(), 10, a.IsNegative(), precision);
      case 'u':
      case 'U':
        if (!a.IsWhole()) Fail();
        // u and x take the bits at the argument's own width, not its magnitude.
        return WholeText(a.Bits(), 10, false, precision);
      case 'x':
      case 'X':
        if (!a.IsWhole()) Fail();
        return WholeText(a.Bits(), 16, false, precision);
      case 's':
      case 'S': {
        if (a.Kind() != TFormatArg::TKind::Text && a.Kind() != TFormatArg::TKind::Char) Fail();
        const std::string_view text = a.AsText();
        return std::string(precision >= 0 ? text.substr(0, precision) : text);
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'n':
      case 'N':
        if (a.Kind() != TFormatArg::TKind::Float) Fail();
        return FloatText(type, a.AsDouble(), precision);
      default:
        Fail();
    }
  }

  static std::string FloatText(char type, double value, int precision) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    switch (type) {
      case 'e':
      case 'E':
        // An absent precision means 15 digits; a written 0 becomes 1.
        return ScientificText(value, std::clamp(precision < 0 ? 15 : precision, 1, MaxDigits));
      case 'g':
      case 'G':
        return GeneralText(value, std::clamp(precision < 0 ? 15 : precision, 1, MaxDigits));
      default: {
        // f and n default to 2 decimals; only n groups thousands.
        const int decimals = std::min(precision < 0 ? 2 : precision, MaxDigits);
        return FixedText(value, decimals, type == 'n' || type == 'N');
      }
    }
  }

  std::string_view FFmt;
  std::initializer_list<TFormatArg> FArgs;
  size_t FPos = 0;
  size_t FArgIndex = 0;
  std::string FOut;
};

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args) { return TFormatter(fmt, args).Run(); }

void AppendFixed(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) {
    out += NonFiniteText(value);
    return;
  }
  // Decimals are clamped to 0..18, so a negative count gives no decimals.
  AppendFixedText(out, value, std::clamp(decimals, 0, MaxDigits), false);
}

void AppendPadded(std::string& out, std::string_view text, int width, bool leftAligned) {
  // A width of zero or below, or one the text already fills, adds no blanks.
  const size_t padding = width > 0 && size_t(width) > text.size() ? size_t(width) - text.size() : 0;
  if (!leftAligned) out.append(padding, ' ');
  out += text;
  if (leftAligned) out.append(padding, ' ');
}

void AppendInteger(std::string& out, int64_t value, int width, bool leftAligned) {
  char text[24];
  const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
  AppendPadded(out, std::string_view(text, size_t(end - text)), width, leftAligned);
}

std::string FloatToStr(double value) { return Format("%g", {value}); }
