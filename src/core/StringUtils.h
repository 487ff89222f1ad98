#pragma once
// Text helpers shared by the file readers. Text is bytes; case folding and the
// character classes are ASCII-only, so multi-byte UTF-8 passes through intact.
// "Blank" means a character code up to and including the space.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

std::string Trim(std::string_view text);
// The text without its leading and trailing blanks, in place.
std::string_view TrimView(std::string_view text);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Equal when equal after trimming both and ignoring (ASCII) case.
// Three-way comparison of two texts with ASCII letters compared without regard
// to case, independent of the locale: below 0, 0 or above 0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
bool SameTextTrimmed(std::string_view a, std::string_view b);
size_t CountChar(std::string_view text, char c);
// The text up to its first zero character.
std::string CutAtZero(std::string_view text);
// The length of the longest start of `text` of at most `maxBytes` bytes that
// does not split a UTF-8 sequence (fixed-width name fields are cut with it).
constexpr size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
  size_t length = text.size() < maxBytes ? text.size() : maxBytes;
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}
// Appends a zero character unless the text already ends with one.
std::string EnsureTrailingZero(std::string_view text);

// Two lower-case hex digits.
std::string ByteToHex(uint8_t value);
// The byte of two hex digits of either case; any other character counts as
// its own character code (the sum wraps to a byte).
uint8_t HexPairToByte(char high, char low);
// "hh hh hh" (three characters per byte, the last blank optional) to
// (length + 1) / 3 bytes.
std::vector<uint8_t> HexTextToBytes(std::string_view text);
// Bytes as "hh hh hh".
std::string BytesToHexText(const std::vector<uint8_t>& bytes);

// The name after the last "/" or "\", without its extension; a leading dot is
// part of the name (".hidden" stays ".hidden").
std::string FileNameWithoutExt(std::string_view path);
// Field `n` (counted from 1) of the text split at `separator`; empty when the
// text has fewer fields or n < 1.
std::string FieldAt(std::string_view text, int n, char separator);
// Removes the text before the first `separator` and the separator itself from
// the front of `text` and returns it; without a separator the whole text is
// taken. Blanks around it are kept.
std::string TakeToken(std::string& text, char separator = ' ');

bool IsBlank(std::string_view text);
// The position of the first byte that no text holds: a control code other
// than tab, line feed, vertical tab, form feed, carriage return and the old
// end-of-file mark 26; npos when there is none. Readers of text files
// refuse what this finds instead of reading it as empty lines.
size_t FindBinaryByte(std::string_view text);
// An optional leading "-", then digits only. A lone "-" passes, "" does not.
bool IsWholeNumber(std::string_view text);
// IsWholeNumber after removing the first ".".
bool IsDecimalNumber(std::string_view text);

// Locale-independent numbers, blanks around them allowed: an optional sign,
// digits with an optional "." and an optional exponent ("e" or "E"). No hex,
// no "inf" or "nan", nothing out of range.
bool TryTextToFloat(std::string_view text, double& value);
// An optional sign and decimal digits, within the range of int32_t.
bool TryTextToInt(std::string_view text, int32_t& value);
double TextToFloatDef(std::string_view text, double defaultValue);

// The lines of a text, split at CR LF, LF or CR; a final line end adds no
// empty line.
std::vector<std::string> SplitLines(std::string_view text);
// SplitLines as views into `text`, for large files read once.
std::vector<std::string_view> SplitLineViews(std::string_view text);
// Takes the next line (ended by CR LF, LF or CR) off the front of `rest`,
// in place, so a large text is walked without copying its lines.
std::string_view TakeLine(std::string_view& rest);
// Reads the next line (ended by CR LF, LF, CR or the end of the stream) into
// `line`; false at the end of the stream.
bool ReadNextLine(std::istream& in, std::string& line);

// The files beside `file` whose names begin with its name without extension,
// ignoring case, sorted by name ("/maps/a.VEC" finds "a.VEC", "a.vaf", "ab.x").
std::vector<std::filesystem::path> FilesBeginningWith(const std::filesystem::path& file);
