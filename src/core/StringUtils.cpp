#include "core/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace {

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int HexDigitValue(char c) {
  if (IsDigit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return static_cast<unsigned char>(c);
}


// Digits, optionally with one "." between or around them; at least one digit.
size_t ScanMantissa(std::string_view text) {
  size_t i = 0;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i]))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++digits;
  }
  return digits > 0 ? i : 0;
}

}  // namespace

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back()))
    text.remove_suffix(1);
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
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

bool SameTextTrimmed(std::string_view a, std::string_view b) { return SameText(TrimView(a), TrimView(b)); }

size_t CountChar(std::string_view text, char c) { return std::count(text.begin(), text.end(), c); }

std::string CutAtZero(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string EnsureTrailingZero(std::string_view text) {
  std::string out(text);
  if (out.empty() || out.back() != '\0')
    out.push_back('\0');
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
  std::vector<uint8_t> bytes((text.size() + 1) / 3);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = HexPairToByte(text[3 * i], text[3 * i + 1]);
  return bytes;
}

std::string BytesToHexText(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0)
      out.push_back(' ');
    out += ByteToHex(bytes[i]);
  }
  return out;
}

std::string FileNameWithoutExt(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0)
    name = name.substr(0, dot);
  return std::string(name);
}

std::string FieldAt(std::string_view text, int n, char separator) {
  if (n < 1)
    return {};
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t sep = text.find(separator, start);
    if (sep == std::string_view::npos)
      return {};
    start = sep + 1;
  }
  const size_t end = text.find(separator, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string TakeToken(std::string& text, char separator) {
  const size_t sep = text.find(separator);
  std::string token = text.substr(0, sep);
  text.erase(0, sep == std::string::npos ? std::string::npos : sep + 1);
  return token;
}

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlankChar); }

bool IsWholeNumber(std::string_view text) {
  if (text.empty())
    return false;
  if (text.front() == '-')
    text.remove_prefix(1);
  return std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsDecimalNumber(std::string_view text) {
  std::string copy(text);
  const size_t dot = copy.find('.');
  if (dot != std::string::npos)
    copy.erase(dot, 1);
  return IsWholeNumber(copy);
}

bool TryTextToFloat(std::string_view text, double& value) {
  text = TrimView(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-'))
    body.remove_prefix(1);
  size_t end = ScanMantissa(body);
  if (end == 0)
    return false;
  if (end < body.size() && (body[end] == 'e' || body[end] == 'E')) {
    size_t i = end + 1;
    if (i < body.size() && (body[i] == '+' || body[i] == '-'))
      ++i;
    const size_t digitsStart = i;
    while (i < body.size() && IsDigit(body[i]))
      ++i;
    if (i == digitsStart)
      return false;
    end = i;
  }
  if (end != body.size())
    return false;
  // from_chars takes no "+", but does take a "-".
  if (text.front() == '+')
    text.remove_prefix(1);
  double parsed = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || ptr != text.data() + text.size())
    return false;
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
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
    return false;
  uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  const uint64_t limit = negative ? uint64_t{1} << 31 : std::numeric_limits<int32_t>::max();
  if (ec != std::errc() || magnitude > limit)
    return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

double TextToFloatDef(std::string_view text, double defaultValue) {
  double value = defaultValue;
  return TryTextToFloat(text, value) ? value : defaultValue;
}

std::string_view TakeLine(std::string_view& rest) {
  const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
  const std::string_view line = rest.substr(0, end);
  size_t next = end;
  if (next < rest.size()) next += (rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n') ? 2 : 1;
  rest.remove_prefix(next);
  return line;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) lines.emplace_back(TakeLine(text));
  return lines;
}

bool ReadNextLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::int_type c = in.get();
  if (c == std::istream::traits_type::eof())
    return false;
  while (c != std::istream::traits_type::eof() && c != '\n' && c != '\r') {
    line.push_back(static_cast<char>(c));
    c = in.get();
  }
  if (c == '\r' && in.peek() == '\n')
    in.get();
  return true;
}

std::vector<std::filesystem::path> FilesBeginningWith(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> found;
  const std::string prefix = UpperCase(FileNameWithoutExt(file.filename().string()));
  std::filesystem::path folder = file.parent_path();
  if (folder.empty())
    folder = ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && UpperCase(name).starts_with(prefix))
      found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}
