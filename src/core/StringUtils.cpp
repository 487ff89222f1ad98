/*
 * String helpers over bytes, where only ASCII letters change case and every byte up to the space
 * counts as blank. TryTextToFloat parses with ScanMantissa and takes a fast exact division for
 * short plain decimals, passing longer numbers and exponents to std::from_chars. TakeLine finds
 * line ends eight bytes at a time and treats CR LF, LF or CR as one end each. SplitLineViews and
 * SplitLines build on it, and ReadNextLine does the same for an istream. The file-name helpers
 * compare names case-insensitively by upper-casing them.
 */
#include "core/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// Every byte up to 32, control characters included, counts as blank.
bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return static_cast<unsigned char>(c);
}

// Digits, optionally with one "." between or around them; at least one
// digit, else Length is 0. The digits are also read as a whole number,
// exact while there are at most 15 of them.
struct TMantissa {
  size_t Length = 0;
  size_t Digits = 0;
  size_t Decimals = 0;
  uint64_t Whole = 0;
};

TMantissa ScanMantissa(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  uint64_t whole = 0;
  // Decimal digits after the point continue the same whole number, so "12.5" gives Whole 125 with
  // Decimals 1.
  for (; p != end && IsDigit(*p); ++p) whole = whole * 10 + static_cast<uint64_t>(*p - '0');
  const size_t wholeDigits = static_cast<size_t>(p - begin);
  size_t decimals = 0;
  if (p != end && *p == '.') {
    const char* const first = ++p;
    for (; p != end && IsDigit(*p); ++p) whole = whole * 10 + static_cast<uint64_t>(*p - '0');
    decimals = static_cast<size_t>(p - first);
  }
  const size_t digits = wholeDigits + decimals;
  // Length 0 marks "no number". A lone "." or an empty text has no digits, even though a character
  // may have been passed over.
  return {digits > 0 ? static_cast<size_t>(p - begin) : 0, digits, decimals, whole};
}

// Up to 15 digits make a whole number below 2^53 over a power of ten up to
// 10^15, both exact in a double, so one division rounds as from_chars does,
// several times faster; coordinates take this way.
bool TryShortMantissa(const TMantissa& m, double& value) {
  static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Decimals never exceed Digits, so once Digits is at most 15 the table index stays in range.
  if (m.Digits > 15) return false;
  value = static_cast<double>(m.Whole) / PowersOfTen[m.Decimals];
  return true;
}

}  // namespace

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ToUpper);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ToLower);
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(ToUpper(a[i]));
    const auto y = static_cast<unsigned char>(ToUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one string is a prefix of the other, the shorter sorts first. CompareText("abc", "ABD")
  // is -1 and CompareText("ab", "AB") is 0.
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The size test settles most unequal pairs without a character loop.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool SameTextTrimmed(std::string_view a, std::string_view b) { return SameText(TrimView(a), TrimView(b)); }

size_t CountChar(std::string_view text, char c) { return std::count(text.begin(), text.end(), c); }

// Without a zero byte, find gives npos and the whole text is kept.
std::string CutAtZero(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string EnsureTrailingZero(std::string_view text) {
  std::string out(text);
  if (out.empty() || out.back() != '\0') out.push_back('\0');
  return out;
}

std::string ByteToHex(uint8_t value) {
  static constexpr char Digits[] = "0123456789abcdef";
  return {Digits[value >> 4], Digits[value & 0x0F]};
}

uint8_t HexPairToByte(char high, char low) {
  return static_cast<uint8_t>(HexDigitValue(high) * 16 + HexDigitValue(low));
}

std::vector<uint8_t> HexTextToBytes(std::string_view text) {
  // Expects pairs separated by one character, such as "0a 1b": a size of 5 gives (5+1)/3 = 2
  // bytes, read at positions 0-1 and 3-4.
  std::vector<uint8_t> bytes((text.size() + 1) / 3);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = HexPairToByte(text[3 * i], text[3 * i + 1]);
  return bytes;
}

std::string BytesToHexText(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out.push_back(' ');
    out += ByteToHex(bytes[i]);
  }
  return out;
}

std::string FileNameWithoutExt(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // dot > 0 keeps a name that starts with its only dot, like ".profile", whole; "a.b.c" becomes
  // "a.b".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

std::string FieldAt(std::string_view text, int n, char separator) {
  // Fields count from 1. For "a,b,c", n = 2 gives "b", and an n beyond the last field gives an
  // empty string.
  if (n < 1) return {};
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t sep = text.find(separator, start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const size_t end = text.find(separator, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string TakeToken(std::string& text, char separator) {
  const size_t sep = text.find(separator);
  std::string token = text.substr(0, sep);
  // Removes the token and its separator; without a separator the whole text is the token and text
  // is left empty.
  text.erase(0, sep == std::string::npos ? std::string::npos : sep + 1);
  return token;
}

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlankChar); }

size_t FindBinaryByte(std::string_view text) {
  const auto binary = [](char c) {
    const auto code = static_cast<unsigned char>(c);
    // Binary means codes below 9 and 14 to 31, except 26; tab, LF, VT, FF, CR and bytes from 127
    // up are not binary.
    return (code < '\t' || (code > '\r' && code < ' ')) && code != 26;
  };
  const auto at = std::find_if(text.begin(), text.end(), binary);
  return at == text.end() ? std::string_view::npos : static_cast<size_t>(at - text.begin());
}

bool IsWholeNumber(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '-') text.remove_prefix(1);
  return std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsDecimalNumber(std::string_view text) {
  // Only the first '.' is removed, so "1.2.3" is rejected.
  std::string copy(text);
  const size_t dot = copy.find('.');
  if (dot != std::string::npos) copy.erase(dot, 1);
  return IsWholeNumber(copy);
}

bool TryTextToFloat(std::string_view text, double& value) {
  text = TrimView(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  const TMantissa mantissa = ScanMantissa(body);
  size_t end = mantissa.Length;
  if (end == 0) return false;
  // An exponent needs at least one digit after its optional sign; "1e" and "1e+" are rejected.
  if (end < body.size() && (body[end] == 'e' || body[end] == 'E')) {
    size_t i = end + 1;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    const size_t digitsStart = i;
    while (i < body.size() && IsDigit(body[i])) ++i;
    if (i == digitsStart) return false;
    end = i;
  }
  if (end != body.size()) return false;
  // The fast path is taken only when there is no exponent. "-12.5" becomes 125 / 10 = 12.5, then
  // is negated.
  if (end == mantissa.Length && TryShortMantissa(mantissa, value)) {
    if (text.front() == '-') value = -value;
    return true;
  }
  // from_chars takes no "+", but does take a "-".
  if (text.front() == '+') text.remove_prefix(1);
  double parsed = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Out-of-range numbers come back as errors from from_chars and are rejected; value is written
  // only on success.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool TryTextToInt(std::string_view text, int32_t& value) {
  text = TrimView(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Checking for digits here rejects inner signs or spaces before from_chars parses the magnitude.
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // A negative number may reach 2^31, so "-2147483648" fits. The magnitude is negated as a 64-bit
  // value before it is narrowed.
  const uint64_t limit = negative ? uint64_t{1} << 31 : std::numeric_limits<int32_t>::max();
  if (ec != std::errc() || magnitude > limit) return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

double TextToFloatDef(std::string_view text, double defaultValue) {
  double value = defaultValue;
  return TryTextToFloat(text, value) ? value : defaultValue;
}

std::string_view TakeLine(std::string_view& rest) {
  // Eight characters at a time while none is a line end (a byte of the
  // word XOR the end character is zero), then one by one.
  constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
  const auto holds = [](uint64_t word, char c) {
    const uint64_t x = word ^ (ones * static_cast<unsigned char>(c));
    // A byte of x is zero exactly where the word holds c. Subtracting one from each byte sets a
    // high bit only where a zero byte borrowed, and ~x clears the high bits of bytes that were
    // already 128 or more.
    return ((x - ones) & ~x & highs) != 0;
  };
  size_t end = 0;
  for (uint64_t word = 0; end + 8 <= rest.size(); end += 8) {
    std::memcpy(&word, rest.data() + end, 8);
    if (holds(word, '\n') || holds(word, '\r')) break;
  }
  while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r') ++end;
  const std::string_view line = rest.substr(0, end);
  size_t next = end;
  // CR LF is consumed as one end and a lone CR or LF as one each. "ab\r\ncd" gives "ab" and leaves
  // "cd"; a CR that is the last byte is consumed alone.
  if (next < rest.size()) next += (rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n') ? 2 : 1;
  rest.remove_prefix(next);
  return line;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  // Room for a line per LF (memchr counts them fast), so the list of a
  // large file never grows by copying itself.
  size_t count = 1;
  const char* const end = text.data() + text.size();
  for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));)
    ++p, ++count;
  // Lines ended by a lone CR can outnumber the LFs, and then the vector grows as usual. The views
  // point into text, which must outlive them.
  lines.reserve(count);
  while (!text.empty()) lines.push_back(TakeLine(text));
  return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
  const std::vector<std::string_view> views = SplitLineViews(text);
  return {views.begin(), views.end()};
}

bool ReadNextLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::int_type c = in.get();
  // False only at end of input before any character, so "a\n" yields one line and then false,
  // while an empty line in the middle yields true.
  if (c == std::istream::traits_type::eof()) return false;
  while (c != std::istream::traits_type::eof() && c != '\n' && c != '\r') {
    line.push_back(static_cast<char>(c));
    c = in.get();
  }
  if (c == '\r' && in.peek() == '\n') in.get();
  return true;
}

std::vector<std::filesystem::path> FilesBeginningWith(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> found;
  // Upper-casing both sides makes the prefix match ignore ASCII case; "Map.dat" matches "MAP2.DAT"
  // and "map.idx".
  const std::string prefix = UpperCase(FileNameWithoutExt(file.filename().string()));
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  // An unreadable folder or entry ends the loop through ec without raising, and the files found so
  // far are returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && UpperCase(name).starts_with(prefix)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}
