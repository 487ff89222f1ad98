#pragma once
// The line forms shared by the vector file set's writer and readers:
// coordinate lines, block headers, the escapes of texts and the quoted and
// comma-separated values of clauses. Numbers are written and read the same
// way whatever the process's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Geometry2D.h"

namespace DigitalMapElements {

using TLines = std::vector<std::string>;
// The readers take lines as views, into one file's text or into a TLines.
using TLineViews = std::vector<std::string_view>;
TLineViews LineViews(const TLines& lines);

// Texts and names on one line. A CR LF pair becomes backslash-"n" (the form
// the files have always had); a backslash becomes two, and any other
// control character "\xHH". With ProtectEdges, blanks at either end become
// "\x20" too, for fields that readers trim.
std::string EscapeLineText(std::string_view text, bool protectEdges = false);
// The inverse; a backslash before anything else stays as it is, so older
// texts with single backslashes read unchanged.
std::string UnescapeLineText(std::string_view text);

// A font or file name as clauses write it: line breaks and other control
// characters, which no such name can hold, become blanks.
std::string CleanName(std::string_view name);
// CleanName in double quotes, inner quotes doubled.
std::string QuoteName(std::string_view name);
// A text value in double quotes: escaped as EscapeLineText, quotes doubled.
std::string QuoteText(std::string_view text);

// One value of a comma-separated list: trimmed, without its quotes.
struct TClauseValue {
  std::string Text;
  bool Quoted = false;
};
// Splits at the commas that lie outside double quotes (so a list of n
// values has n - 1 such commas). Inside quotes two quotes stand for one; an
// unmatched quote runs to the end of the text. An empty text is one empty
// value.
std::vector<TClauseValue> SplitValues(std::string_view text);

// "%.6f %.6f" of x and y.
std::string FormatCoordinate(const TPoint3D& point);
void AppendCoordinate(std::string& text, double x, double y);
// x and y split at the first TAB, blank or comma of the trimmed line; z is 0.
bool ParseCoordinate(std::string_view line, TPoint3D& point);

// Whole numbers of a width, and reals that fit a single.
bool TextToInt16(std::string_view text, int16_t& value);
bool TextToSingle(std::string_view text, float& value);

// The words of a line, split at blanks (characters up to the space).
std::vector<std::string_view> SplitWords(std::string_view line);
// The next word of Text (split at blanks and control characters), taken off
// its front; empty when none is left.
std::string_view TakeWord(std::string_view& text);

// Geometry block header: "%-5d%10s%-32s   %-5d" of ID, nothing, the
// escaped name and the number of coordinate lines.
std::string FormatGeometryHeader(int32_t id, std::string_view name, int32_t count);
struct TGeometryHeader {
  int32_t ID = 0;
  std::string Name;
  std::optional<int32_t> Count;  // the last word, when it is a 32-bit whole number
};
TGeometryHeader ParseGeometryHeader(std::string_view line);

// Attribute block header: "%-16d%-32s%-32s   %-5d" of ID, keyword, flags
// and the number of clause lines. The flags column is empty for a styled
// element and holds NoStyleFlag for one without its own style.
inline constexpr std::string_view NoStyleFlag = "NoStyle";
std::string FormatAttributeHeader(int32_t id, std::string_view keyword, bool noStyle, int32_t count);
struct TAttributeHeader {
  std::optional<int32_t> ID;
  std::string Keyword;
  std::vector<std::string> Flags;  // the words between keyword and count
  std::optional<int32_t> Count;
};
TAttributeHeader ParseAttributeHeader(std::string_view line);

}  // namespace DigitalMapElements
