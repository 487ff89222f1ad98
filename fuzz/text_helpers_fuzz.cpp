// The text and number helpers that the file readers use, over any text.
// Numbers are checked against a reading of their own (and the C library's
// strtod), hex text and lines against their inverse, field and token cuts
// against the text they came from, and the checked edits against the
// helpers they stand on.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FuzzSupport.h"
#include "core/NumberEdits.h"
#include "core/StringUtils.h"

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and digits, within int32_t.
bool ReferenceInt(std::string_view t, int32_t& value) {
  const bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  if (t.empty() || !std::all_of(t.begin(), t.end(), Digit)) return false;
  int64_t magnitude = 0;
  for (const char c : t) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > (int64_t{1} << 31)) return false;
  }
  if (!negative && magnitude > INT32_MAX) return false;
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Sign, digits with at most one point (one digit at least), an exponent.
bool LooksDecimal(std::string_view t) {
  size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && Digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && Digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t start = i;
    while (i < t.size() && Digit(t[i])) ++i;
    if (i == start) return false;
  }
  return i == t.size();
}

void Numbers(const std::string& text) {
  const std::string trimmed = Trim(text);
  FUZZ_CHECK(trimmed.empty() || (!Blank(trimmed.front()) && !Blank(trimmed.back())));
  FUZZ_CHECK(text.find(trimmed) != std::string::npos);

  int32_t parsed = 12345, reference = 0;
  const bool isInt = TryTextToInt(text, parsed);
  FUZZ_CHECK(isInt == ReferenceInt(trimmed, reference));
  FUZZ_CHECK(isInt ? parsed == reference : parsed == 12345);

  double value = 0.25;
  const bool isFloat = TryTextToFloat(text, value);
  const bool decimal = LooksDecimal(trimmed);
  FUZZ_CHECK(!isFloat || decimal);
  if (decimal) {
    errno = 0;
    const double c = std::strtod(trimmed.c_str(), nullptr);
    const bool plain = errno == 0 && (c == 0 || std::isnormal(c));
    if (isFloat) FUZZ_CHECK(std::memcmp(&value, &c, sizeof c) == 0 || (value == 0 && c == 0));
    if (plain) FUZZ_CHECK(isFloat);
  }
  if (!isFloat) FUZZ_CHECK(value == 0.25);
  FUZZ_CHECK(TextToFloatDef(text, -1.0) == (isFloat ? value : -1.0));

  // The whole-number and decimal tests: digits only, after a leading minus
  // (and without the first point).
  const bool whole = !text.empty() && std::all_of(text.begin() + (text[0] == '-'), text.end(), Digit);
  FUZZ_CHECK(IsWholeNumber(text) == whole);
  std::string withoutPoint = text;
  if (const size_t dot = withoutPoint.find('.'); dot != std::string::npos) withoutPoint.erase(dot, 1);
  FUZZ_CHECK(IsDecimalNumber(text) == IsWholeNumber(withoutPoint));
  FUZZ_CHECK(IsBlank(text) == std::all_of(text.begin(), text.end(), Blank));

  // The checked edits: a blank name reports, a name raises; the text they
  // leave reads back.
  std::string edit = text;
  double editValue = 0.5;
  FUZZ_CHECK(EditToFloat(edit, editValue, " ") == isFloat);
  double reread = 0;
  FUZZ_CHECK(TryTextToFloat(edit, reread));
  edit = text;
  FUZZ_CHECK(Succeeds<EDPSInvalidFloat>([&] { EditToFloat(edit, editValue, "scale"); }) == isFloat);
  edit = text;
  int32_t editInt = 3;
  const bool intOk = EditToInt(edit, editInt, "");
  FUZZ_CHECK(intOk == TryTextToInt(text.substr(0, 255), reference));
  int32_t intAgain = 0;
  FUZZ_CHECK(TryTextToInt(edit, intAgain) && intAgain == editInt);
}

void HexAndLines(const std::string& text) {
  const std::vector<uint8_t> bytes = HexTextToBytes(text);
  FUZZ_CHECK(bytes.size() == (text.size() + 1) / 3);
  const std::string hex = BytesToHexText(bytes);
  FUZZ_CHECK(hex.size() == (bytes.empty() ? 0 : 3 * bytes.size() - 1));
  FUZZ_CHECK(HexTextToBytes(hex) == bytes);
  for (size_t i = 0; i < bytes.size(); ++i) FUZZ_CHECK(HexPairToByte(text[3 * i], text[3 * i + 1]) == bytes[i]);

  const std::vector<std::string> lines = SplitLines(text);
  std::istringstream in(text);
  std::string line;
  size_t count = 0, length = 0;
  while (ReadNextLine(in, line)) {
    FUZZ_CHECK(count < lines.size() && line == lines[count]);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    length += line.size();
    ++count;
  }
  FUZZ_CHECK(count == lines.size());
  FUZZ_CHECK(length + CountChar(text, '\r') + CountChar(text, '\n') == text.size());
}

void Cuts(const std::string& text, char separator) {
  // Fields from 1 on give the text back, joined by the separator.
  std::string joined;
  const size_t fields = CountChar(text, separator) + 1;
  for (size_t n = 1; n <= fields && n <= 64; ++n)
    joined += (n > 1 ? std::string(1, separator) : "") + FieldAt(text, n, separator);
  if (fields <= 64) FUZZ_CHECK(joined == text);
  FUZZ_CHECK(FieldAt(text, static_cast<int>(fields) + 1, separator).empty());
  FUZZ_CHECK(FieldAt(text, 0, separator).empty());

  std::string rest = text;
  const std::string token = TakeToken(rest, separator);
  FUZZ_CHECK(text.find(separator) == std::string::npos ? token == text && rest.empty()
                                                       : token + separator + rest == text);

  FUZZ_CHECK(CutAtZero(text) == text.substr(0, text.find('\0')));
  const std::string name = FileNameWithoutExt(text);
  FUZZ_CHECK(name.find_first_of("/\\") == std::string::npos && text.find(name) != std::string::npos);
  FUZZ_CHECK(SameTextTrimmed(text, " " + UpperCase(text)) && SameText(LowerCase(text), UpperCase(text)));
  FUZZ_CHECK(CompareText(text, name) == -CompareText(name, text));

  const size_t limit = static_cast<unsigned char>(separator) % 40;
  const size_t length = Utf8PrefixLength(text, limit);
  FUZZ_CHECK(length <= limit && length <= text.size());
  FUZZ_CHECK(length == text.size() || (static_cast<unsigned char>(text[length]) & 0xC0) != 0x80 || length == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Numbers(text);
  HexAndLines(text);
  Cuts(text, size > 0 ? text[0] : ',');
  Cuts(text, '\t');
  return 0;
}
