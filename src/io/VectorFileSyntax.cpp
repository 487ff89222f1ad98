/*
 * Holds the line syntax of the vector files: splitting words on blank bytes, escaping text so it
 * fits on one line and survives trimming, and quoting names and texts with doubled quotes. It also
 * splits comma-separated clause values, and formats and parses coordinates and the two kinds of
 * block header. Escaping and unescaping are paired, so UnescapeLineText reads back what
 * EscapeLineText writes. The header parsers work from the first and last words, so the name
 * between them may hold blanks.
 */
#include "io/VectorFileSyntax.h"

#include <cmath>
#include <limits>

#include "core/Format.h"
#include "core/StringUtils.h"

namespace DigitalMapElements {

namespace {

// Every byte up to and including the space counts as blank, control bytes and NUL included.
bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Bytes below 0x20 and DEL; bytes of 0x80 and up, as in UTF-8 text, are not control bytes.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Writes \x and two uppercase hex digits; a tab gives \x09.
void AppendHexEscape(std::string& out, char c) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  const auto Byte = static_cast<unsigned char>(c);
  out += "\\x";
  out += Digits[Byte >> 4];
  out += Digits[Byte & 0x0F];
}

// The text from Begin to End of Line as a view (both point into Line).
std::string_view Between(std::string_view line, const char* begin, const char* end) {
  // Begin and End must point into line, with Begin not past End.
  return line.substr(static_cast<size_t>(begin - line.data()), static_cast<size_t>(end - begin));
}

// The first and the last word of a line (the same one when it has one),
// found without splitting it.
std::string_view FirstWord(std::string_view line) { return TakeWord(line); }

// Trailing blanks are skipped first; an all-blank line gives an empty word.
std::string_view LastWord(std::string_view line) {
  size_t End = line.size();
  while (End > 0 && IsBlankChar(line[End - 1])) --End;
  size_t Begin = End;
  while (Begin > 0 && !IsBlankChar(line[Begin - 1])) --Begin;
  return line.substr(Begin, End - Begin);
}

}  // namespace

std::string_view TakeWord(std::string_view& text) {
  size_t Start = 0;
  while (Start < text.size() && IsBlankChar(text[Start])) ++Start;
  size_t End = Start;
  while (End < text.size() && !IsBlankChar(text[End])) ++End;
  const std::string_view Word = text.substr(Start, End - Start);
  // Only text up to the end of the word is removed, so the blank after it stays in text for the
  // next call.
  text.remove_prefix(End);
  return Word;
}

std::string EscapeLineText(std::string_view text, bool protectEdges) {
  size_t First = 0, Last = text.size();
  // With protectEdges, leading and trailing spaces are escaped too, so a reader that trims the
  // field keeps them. Example: "  a b " becomes \x20\x20a b\x20.
  if (protectEdges) {
    while (First < text.size() && text[First] == ' ') ++First;
    while (Last > First && text[Last - 1] == ' ') --Last;
  }
  std::string Out;
  Out.reserve(text.size());
  for (size_t I = 0; I < text.size(); ++I) {
    const char C = text[I];
    // Only a CR LF pair becomes \n; a lone CR or LF is a control byte and gets a hex escape.
    if (C == '\r' && I + 1 < text.size() && text[I + 1] == '\n') {
      Out += "\\n";
      ++I;
    } else if (C == '\\') {
      Out += "\\\\";
    } else if (IsControl(C) || (C == ' ' && (I < First || I >= Last))) {
      AppendHexEscape(Out, C);
    } else {
      Out += C;
    }
  }
  return Out;
}

std::string UnescapeLineText(std::string_view text) {
  std::string Out;
  Out.reserve(text.size());
  for (size_t I = 0; I < text.size(); ++I) {
    const char C = text[I];
    const char Next = I + 1 < text.size() ? text[I + 1] : '\0';
    // Reverses EscapeLineText: \n gives CR LF, a doubled backslash gives one, and \x with two hex
    // digits gives that byte; a \x without two hex digits is copied as it stands.
    if (C == '\\' && Next == 'n') {
      Out += "\r\n";
      ++I;
    } else if (C == '\\' && Next == '\\') {
      Out += '\\';
      ++I;
    } else if (C == '\\' && Next == 'x' && I + 3 < text.size() && HexValue(text[I + 2]) >= 0 &&
               HexValue(text[I + 3]) >= 0) {
      Out += static_cast<char>(HexValue(text[I + 2]) * 16 + HexValue(text[I + 3]));
      I += 3;
    } else {
      Out += C;
    }
  }
  return Out;
}

std::string CleanName(std::string_view name) {
  std::string Out(name);
  // Control bytes become spaces, so the length is kept.
  for (char& C : Out)
    if (IsControl(C)) C = ' ';
  return Out;
}

std::string QuoteName(std::string_view name) {
  std::string Out = "\"";
  for (const char C : CleanName(name)) {
    // A quote inside is doubled, the form SplitValues reads back as one quote.
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

std::string QuoteText(std::string_view text) {
  std::string Out = "\"";
  // The text is escaped first, so the quoted result never holds a line break.
  for (const char C : EscapeLineText(text)) {
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

std::vector<TClauseValue> SplitValues(std::string_view text) {
  std::vector<TClauseValue> Values;
  size_t I = 0;
  while (true) {
    // Each pass reads one value up to the next comma outside quotes; empty text gives one empty
    // value, and "a,,b" gives three values with an empty middle one.
    TClauseValue Value;
    while (I < text.size() && IsBlankChar(text[I])) ++I;
    if (I < text.size() && text[I] == '"') {
      Value.Quoted = true;
      // Inside quotes a doubled quote stands for one, commas are kept, and a missing closing quote
      // runs the value to the end of the text.
      for (++I; I < text.size(); ++I) {
        if (text[I] != '"') {
          Value.Text += text[I];
        } else if (I + 1 < text.size() && text[I + 1] == '"') {
          Value.Text += '"';
          ++I;
        } else {
          ++I;
          break;
        }
      }
    }
    // Whatever follows up to the comma (all of an unquoted value).
    const size_t Comma = std::min(text.find(',', I), text.size());
    const std::string Rest = Trim(text.substr(I, Comma - I));
    // Text after the closing quote, up to the comma, is appended to a quoted value.
    Value.Text = Value.Quoted ? Value.Text + Rest : Rest;
    Values.push_back(std::move(Value));
    if (Comma >= text.size()) break;
    I = Comma + 1;
  }
  return Values;
}

TLineViews LineViews(const TLines& lines) { return {lines.begin(), lines.end()}; }

void AppendCoordinate(std::string& text, double x, double y) {
  AppendFixed(text, x, 6);
  text.push_back(' ');
  AppendFixed(text, y, 6);
}

std::string FormatCoordinate(const TPoint3D& point) {
  std::string Text;
  Text.reserve(32);
  AppendCoordinate(Text, point.X, point.Y);
  return Text;
}

bool ParseCoordinate(std::string_view line, TPoint3D& point) {
  const std::string_view Trimmed = TrimView(line);
  size_t Split = 0;
  while (Split < Trimmed.size() && Trimmed[Split] != ' ' && Trimmed[Split] != '\t' && Trimmed[Split] != ',') ++Split;
  // The first space, tab or comma splits X from Y; a line with no separator fails. Example:
  // "1.5,2.5" gives X 1.5, Y 2.5 and Z 0.
  if (Split == Trimmed.size()) return false;
  double X = 0, Y = 0;
  if (!TryTextToFloat(Trimmed.substr(0, Split), X) || !TryTextToFloat(Trimmed.substr(Split + 1), Y)) return false;
  point = {X, Y, 0};
  return true;
}

bool TextToInt16(std::string_view text, int16_t& value) {
  int32_t Wide = 0;
  if (!TryTextToInt(text, Wide) || Wide < std::numeric_limits<int16_t>::min() ||
      Wide > std::numeric_limits<int16_t>::max())
    return false;
  value = static_cast<int16_t>(Wide);
  return true;
}

bool TextToSingle(std::string_view text, float& value) {
  double Wide = 0;
  // Values beyond float's range are refused rather than converted.
  if (!TryTextToFloat(text, Wide) || std::fabs(Wide) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(Wide);
  return true;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> Words;
  size_t I = 0;
  while (I < line.size()) {
    while (I < line.size() && IsBlankChar(line[I])) ++I;
    const size_t Start = I;
    while (I < line.size() && !IsBlankChar(line[I])) ++I;
    if (I > Start) Words.push_back(line.substr(Start, I - Start));
  }
  return Words;
}

std::string FormatGeometryHeader(int32_t id, std::string_view name, int32_t count) {
  std::string Line;
  Line.reserve(64);
  // The fields in order: the ID with width 5, ten blanks, the escaped name padded to 32 with its
  // edge spaces escaped so the trim in ParseGeometryHeader keeps them, three blanks, then the
  // count with width 5.
  AppendInteger(Line, id, 5, true);
  Line.append(10, ' ');
  AppendPadded(Line, EscapeLineText(name, true), 32, true);
  Line += "   ";
  AppendInteger(Line, count, 5, true);
  return Line;
}

TGeometryHeader ParseGeometryHeader(std::string_view line) {
  TGeometryHeader Header;
  const std::string_view First = FirstWord(line), Last = LastWord(line);
  if (First.empty()) return Header;
  int32_t Number = 0;
  // The last word is the count when it is an integer; on a one-word line it is also the first
  // word.
  if (TryTextToInt(Last, Number)) Header.Count = Number;
  // A one-word line has no ID or name.
  if (First.data() == Last.data()) return Header;
  // The name is all between the ID and the count, blanks inside included.
  const char* NameBegin = First.data();
  // The first word is the ID only when it is an integer; otherwise the name starts with it.
  // Example: "12   Main road   7" gives ID 12, name "Main road" and count 7; the last word never
  // joins the name, even when it is not an integer.
  if (TryTextToInt(First, Number)) {
    Header.ID = Number;
    NameBegin += First.size();
  }
  Header.Name = UnescapeLineText(TrimView(Between(line, NameBegin, Last.data())));
  return Header;
}

std::string FormatAttributeHeader(int32_t id, std::string_view keyword, bool noStyle, int32_t count) {
  std::string Line;
  Line.reserve(96);
  // Without noStyle, the flag column is left as blank padding.
  AppendInteger(Line, id, 16, true);
  AppendPadded(Line, keyword, 32, true);
  AppendPadded(Line, noStyle ? NoStyleFlag : std::string_view(), 32, true);
  Line += "   ";
  AppendInteger(Line, count, 5, true);
  return Line;
}

TAttributeHeader ParseAttributeHeader(std::string_view line) {
  TAttributeHeader Header;
  const std::vector<std::string_view> Words = SplitWords(line);
  int32_t Number = 0;
  if (!Words.empty() && TryTextToInt(Words[0], Number)) Header.ID = Number;
  if (Words.size() >= 2) Header.Keyword = std::string(Words[1]);
  size_t FlagsEnd = Words.size();
  // The count is taken only with three or more words, so "12 ROAD" has keyword ROAD and no count,
  // and "12 3" has keyword "3".
  if (Words.size() >= 3 && TryTextToInt(Words.back(), Number)) {
    Header.Count = Number;
    --FlagsEnd;
  }
  // The words between the keyword and the count are the flags.
  for (size_t I = 2; I < FlagsEnd; ++I) Header.Flags.emplace_back(Words[I]);
  return Header;
}

}  // namespace DigitalMapElements
