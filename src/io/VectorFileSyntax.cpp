#include "io/VectorFileSyntax.h"

#include <cmath>
#include <limits>

#include "core/Format.h"
#include "core/StringUtils.h"

namespace DigitalMapElements {

namespace {

bool IsBlankChar(char C) { return static_cast<unsigned char>(C) <= ' '; }

bool IsControl(char C) { return static_cast<unsigned char>(C) < 0x20 || C == 0x7F; }

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

void AppendHexEscape(std::string& Out, char C) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  const auto Byte = static_cast<unsigned char>(C);
  Out += "\\x";
  Out += Digits[Byte >> 4];
  Out += Digits[Byte & 0x0F];
}

// The text from Begin to End of Line as a view (both point into Line).
std::string_view Between(std::string_view Line, const char* Begin, const char* End) {
  return Line.substr(static_cast<size_t>(Begin - Line.data()), static_cast<size_t>(End - Begin));
}

// The first and the last word of a line (the same one when it has one),
// found without splitting it.
std::string_view FirstWord(std::string_view Line) { return TakeWord(Line); }

std::string_view LastWord(std::string_view Line) {
  size_t End = Line.size();
  while (End > 0 && IsBlankChar(Line[End - 1])) --End;
  size_t Begin = End;
  while (Begin > 0 && !IsBlankChar(Line[Begin - 1])) --Begin;
  return Line.substr(Begin, End - Begin);
}

}  // namespace

std::string_view TakeWord(std::string_view& Text) {
  size_t Start = 0;
  while (Start < Text.size() && IsBlankChar(Text[Start])) ++Start;
  size_t End = Start;
  while (End < Text.size() && !IsBlankChar(Text[End])) ++End;
  const std::string_view Word = Text.substr(Start, End - Start);
  Text.remove_prefix(End);
  return Word;
}

std::string EscapeLineText(std::string_view Text, bool ProtectEdges) {
  size_t First = 0, Last = Text.size();
  if (ProtectEdges) {
    while (First < Text.size() && Text[First] == ' ') ++First;
    while (Last > First && Text[Last - 1] == ' ') --Last;
  }
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') {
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

std::string UnescapeLineText(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    const char Next = I + 1 < Text.size() ? Text[I + 1] : '\0';
    if (C == '\\' && Next == 'n') {
      Out += "\r\n";
      ++I;
    } else if (C == '\\' && Next == '\\') {
      Out += '\\';
      ++I;
    } else if (C == '\\' && Next == 'x' && I + 3 < Text.size() && HexValue(Text[I + 2]) >= 0 &&
               HexValue(Text[I + 3]) >= 0) {
      Out += static_cast<char>(HexValue(Text[I + 2]) * 16 + HexValue(Text[I + 3]));
      I += 3;
    } else {
      Out += C;
    }
  }
  return Out;
}

std::string CleanName(std::string_view Name) {
  std::string Out(Name);
  for (char& C : Out)
    if (IsControl(C)) C = ' ';
  return Out;
}

std::string QuoteName(std::string_view Name) {
  std::string Out = "\"";
  for (const char C : CleanName(Name)) {
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

std::string QuoteText(std::string_view Text) {
  std::string Out = "\"";
  for (const char C : EscapeLineText(Text)) {
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

std::vector<TClauseValue> SplitValues(std::string_view Text) {
  std::vector<TClauseValue> Values;
  size_t I = 0;
  while (true) {
    TClauseValue Value;
    while (I < Text.size() && IsBlankChar(Text[I])) ++I;
    if (I < Text.size() && Text[I] == '"') {
      Value.Quoted = true;
      for (++I; I < Text.size(); ++I) {
        if (Text[I] != '"') {
          Value.Text += Text[I];
        } else if (I + 1 < Text.size() && Text[I + 1] == '"') {
          Value.Text += '"';
          ++I;
        } else {
          ++I;
          break;
        }
      }
    }
    // Whatever follows up to the comma (all of an unquoted value).
    const size_t Comma = std::min(Text.find(',', I), Text.size());
    const std::string Rest = Trim(Text.substr(I, Comma - I));
    Value.Text = Value.Quoted ? Value.Text + Rest : Rest;
    Values.push_back(std::move(Value));
    if (Comma >= Text.size()) break;
    I = Comma + 1;
  }
  return Values;
}

TLineViews LineViews(const TLines& Lines) { return {Lines.begin(), Lines.end()}; }

void AppendCoordinate(std::string& Text, double X, double Y) {
  AppendFixed(Text, X, 6);
  Text.push_back(' ');
  AppendFixed(Text, Y, 6);
}

std::string FormatCoordinate(const TPoint3D& Point) {
  std::string Text;
  Text.reserve(32);
  AppendCoordinate(Text, Point.X, Point.Y);
  return Text;
}

bool ParseCoordinate(std::string_view Line, TPoint3D& Point) {
  const std::string_view Trimmed = TrimView(Line);
  size_t Split = 0;
  while (Split < Trimmed.size() && Trimmed[Split] != ' ' && Trimmed[Split] != '\t' && Trimmed[Split] != ',') ++Split;
  if (Split == Trimmed.size()) return false;
  double X = 0, Y = 0;
  if (!TryTextToFloat(Trimmed.substr(0, Split), X) || !TryTextToFloat(Trimmed.substr(Split + 1), Y)) return false;
  Point = {X, Y, 0};
  return true;
}

bool TextToInt16(std::string_view Text, int16_t& Value) {
  int32_t Wide = 0;
  if (!TryTextToInt(Text, Wide) || Wide < std::numeric_limits<int16_t>::min() ||
      Wide > std::numeric_limits<int16_t>::max())
    return false;
  Value = static_cast<int16_t>(Wide);
  return true;
}

bool TextToSingle(std::string_view Text, float& Value) {
  double Wide = 0;
  if (!TryTextToFloat(Text, Wide) || std::fabs(Wide) > std::numeric_limits<float>::max()) return false;
  Value = static_cast<float>(Wide);
  return true;
}

std::vector<std::string_view> SplitWords(std::string_view Line) {
  std::vector<std::string_view> Words;
  size_t I = 0;
  while (I < Line.size()) {
    while (I < Line.size() && IsBlankChar(Line[I])) ++I;
    const size_t Start = I;
    while (I < Line.size() && !IsBlankChar(Line[I])) ++I;
    if (I > Start) Words.push_back(Line.substr(Start, I - Start));
  }
  return Words;
}

std::string FormatGeometryHeader(int32_t ID, std::string_view Name, int32_t Count) {
  std::string Line;
  Line.reserve(64);
  AppendInteger(Line, ID, 5, true);
  Line.append(10, ' ');
  AppendPadded(Line, EscapeLineText(Name, true), 32, true);
  Line += "   ";
  AppendInteger(Line, Count, 5, true);
  return Line;
}

TGeometryHeader ParseGeometryHeader(std::string_view Line) {
  TGeometryHeader Header;
  const std::string_view First = FirstWord(Line), Last = LastWord(Line);
  if (First.empty()) return Header;
  int32_t Number = 0;
  if (TryTextToInt(Last, Number)) Header.Count = Number;
  if (First.data() == Last.data()) return Header;
  // The name is all between the ID and the count, blanks inside included.
  const char* NameBegin = First.data();
  if (TryTextToInt(First, Number)) {
    Header.ID = Number;
    NameBegin += First.size();
  }
  Header.Name = UnescapeLineText(TrimView(Between(Line, NameBegin, Last.data())));
  return Header;
}

std::string FormatAttributeHeader(int32_t ID, std::string_view Keyword, bool NoStyle, int32_t Count) {
  std::string Line;
  Line.reserve(96);
  AppendInteger(Line, ID, 16, true);
  AppendPadded(Line, Keyword, 32, true);
  AppendPadded(Line, NoStyle ? NoStyleFlag : std::string_view(), 32, true);
  Line += "   ";
  AppendInteger(Line, Count, 5, true);
  return Line;
}

TAttributeHeader ParseAttributeHeader(std::string_view Line) {
  TAttributeHeader Header;
  const std::vector<std::string_view> Words = SplitWords(Line);
  int32_t Number = 0;
  if (!Words.empty() && TryTextToInt(Words[0], Number)) Header.ID = Number;
  if (Words.size() >= 2) Header.Keyword = std::string(Words[1]);
  size_t FlagsEnd = Words.size();
  if (Words.size() >= 3 && TryTextToInt(Words.back(), Number)) {
    Header.Count = Number;
    --FlagsEnd;
  }
  for (size_t I = 2; I < FlagsEnd; ++I) Header.Flags.emplace_back(Words[I]);
  return Header;
}

}  // namespace DigitalMapElements
