#include "io/StyleClauses.h"

#include <optional>

#include "core/Format.h"
#include "core/StringUtils.h"
#include "io/VectorFileSyntax.h"

namespace DigitalMapElements {

namespace {

// The values between the first "(" and a closing ")" at the end; none when
// the line has no "(".
std::optional<std::vector<TClauseValue>> ClauseValues(std::string_view Line) {
  const size_t Open = Line.find('(');
  if (Open == std::string_view::npos) return std::nullopt;
  std::string Arguments = Trim(Line.substr(Open + 1));
  if (!Arguments.empty() && Arguments.back() == ')') Arguments.pop_back();
  return SplitValues(Arguments);
}

// Reads value Index into Value when it converts, else sets Default; false
// when the default was taken.
class TValueReader {
public:
  explicit TValueReader(const std::vector<TClauseValue>& Values) : FValues(Values) {}

  bool Clean() const { return FClean; }

  template <class T>
  void Number(size_t Index, T& Value, T Default) {
    if (!(Index < FValues.size() && Convert(FValues[Index].Text, Value))) Take(Value, Default);
  }
  void Text(size_t Index, std::string& Value) {
    if (Index < FValues.size())
      Value = FValues[Index].Text;
    else
      Take(Value, std::string());
  }

private:
  template <class T>
  void Take(T& Value, T Default) {
    Value = std::move(Default);
    FClean = false;
  }
  static bool Convert(std::string_view Text, int32_t& Value) { return TryTextToInt(Text, Value); }
  static bool Convert(std::string_view Text, int16_t& Value) { return TextToInt16(Text, Value); }
  static bool Convert(std::string_view Text, float& Value) { return TextToSingle(Text, Value); }

  const std::vector<TClauseValue>& FValues;
  bool FClean = true;
};

// Of a cleaned name: what an unquoted value would lose or split at.
bool NeedsQuotes(std::string_view Name) {
  if (!Name.empty() && (Name.front() == ' ' || Name.back() == ' ')) return true;
  return Name.find_first_of(",\"") != std::string_view::npos;
}

bool IsSymbolKeyword(std::string_view Line) {
  const std::string Keyword = Trim(Line.substr(0, Line.find('(')));
  return SameText(Keyword, "Symbol") || Keyword.find("SYMBOL") != std::string::npos;
}

}  // namespace

namespace {

// "  <keyword> (a, b, c)"
std::string ThreeNumberClause(std::string_view Keyword, int64_t A, int64_t B, int64_t C) {
  std::string Line = "  ";
  Line.reserve(40);
  (Line += Keyword) += " (";
  AppendInteger(Line, A);
  Line += ", ";
  AppendInteger(Line, B);
  Line += ", ";
  AppendInteger(Line, C);
  Line += ')';
  return Line;
}

}  // namespace

std::string FormatPenClause(const TdgtPenAttrib& Pen) {
  return ThreeNumberClause("PEN", Pen.Width, Pen.Pattern, Pen.Color);
}

bool ParsePenClause(std::string_view Line, TdgtPenAttrib& Pen) {
  const auto Values = ClauseValues(Line);
  const std::vector<TClauseValue> None;
  TValueReader Reader(Values ? *Values : None);
  Reader.Number<int16_t>(0, Pen.Width, 1);
  Reader.Number<int16_t>(1, Pen.Pattern, 1);
  Reader.Number<int32_t>(2, Pen.Color, 0);
  return Values && Values->size() == 3 && Reader.Clean();
}

std::string FormatBrushClause(const TdgtBrushAttrib& Brush) {
  return ThreeNumberClause("BRUSH", Brush.Pattern, Brush.ForeColor, Brush.BackColor);
}

bool ParseBrushClause(std::string_view Line, TdgtBrushAttrib& Brush) {
  const auto Values = ClauseValues(Line);
  const std::vector<TClauseValue> None;
  TValueReader Reader(Values ? *Values : None);
  Reader.Number<int16_t>(0, Brush.Pattern, 1);
  Reader.Number<int32_t>(1, Brush.ForeColor, 0);
  const bool WithBack = Values && Values->size() == 3;
  if (WithBack)
    Reader.Number<int32_t>(2, Brush.BackColor, 0);
  else
    Brush.BackColor = 0;
  return Values && (Values->size() == 2 || WithBack) && Reader.Clean();
}

std::string FormatSymbol1Clause(const TdgtSymbol1Attrib& Symbol) {
  return Format("  SYMBOL (%d, %d, %d)", {Symbol.Shape, Symbol.Size, Symbol.Color});
}

std::string FormatSymbol2Clause(const TdgtSymbol2Attrib& Symbol) {
  const std::string Clean = CleanName(Symbol.FontName);
  const std::string FontName = NeedsQuotes(Clean) ? QuoteName(Clean) : Clean;
  return Format("  SYMBOL (%d, %d, %d, %s, %d, %f)",
                {Symbol.Shape, Symbol.Color, Symbol.Size, FontName, Symbol.Style, Symbol.Rotation});
}

std::string FormatSymbol3Clause(const TdgtSymbol3Attrib& Symbol) {
  return Format("  SYMBOL (%s, %d, %d, %d)",
                {QuoteName(Symbol.FileName), Symbol.Color, Symbol.Size, Symbol.CustomStyle});
}

TSymbolClause ParseSymbolClause(std::string_view Line) {
  TSymbolClause Clause;
  const auto Values = ClauseValues(Line);
  if (!IsSymbolKeyword(Line) || !Values) return Clause;
  TValueReader Reader(*Values);
  switch (Values->size()) {
    case 3:
      Clause.Form = 1;
      Reader.Number<int16_t>(0, Clause.Symbol1.Shape, 1);
      Reader.Number<int16_t>(1, Clause.Symbol1.Size, 1);
      Reader.Number<int32_t>(2, Clause.Symbol1.Color, 0);
      break;
    case 6:
      Clause.Form = 2;
      Reader.Number<int16_t>(0, Clause.Symbol2.Shape, 1);
      Reader.Number<int32_t>(1, Clause.Symbol2.Color, 1);
      Reader.Number<int16_t>(2, Clause.Symbol2.Size, 1);
      Reader.Text(3, Clause.Symbol2.FontName);
      Reader.Number<int32_t>(4, Clause.Symbol2.Style, 0);
      Reader.Number<float>(5, Clause.Symbol2.Rotation, 0.0f);
      break;
    case 4:
      Clause.Form = 3;
      Reader.Text(0, Clause.Symbol3.FileName);
      Reader.Number<int32_t>(1, Clause.Symbol3.Color, 0);
      Reader.Number<int16_t>(2, Clause.Symbol3.Size, 1);
      Reader.Number<int16_t>(3, Clause.Symbol3.CustomStyle, 0);
      break;
    default:
      return Clause;
  }
  Clause.Clean = Reader.Clean();
  return Clause;
}

std::string FormatFontClause(const TdgtFontAttrib& Font) {
  return Format("  FONT (%s, %d, %d, %d, %d)",
                {QuoteName(Font.Name), Font.Style, Font.Size, Font.ForeColor, Font.BackColor});
}

bool ParseFontClause(std::string_view Line, TdgtFontAttrib& Font) {
  const auto Values = ClauseValues(Line);
  const std::vector<TClauseValue> None;
  TValueReader Reader(Values ? *Values : None);
  Reader.Text(0, Font.Name);
  Reader.Number<int16_t>(1, Font.Style, 0);
  Reader.Number<int16_t>(2, Font.Size, 0);
  Reader.Number<int32_t>(3, Font.ForeColor, 0);
  Reader.Number<int32_t>(4, Font.BackColor, 0);
  return Values && Values->size() == 5 && Reader.Clean();
}

std::string FormatRoundCorner(float Radius, float Angle) { return Format("%.5f %.5f", {Radius, Angle}); }

bool ParseRoundCorner(std::string_view Line, float& Radius, float& Angle) {
  const std::vector<std::string_view> Words = SplitWords(Line);
  float R = 0, A = 0;
  if (Words.size() != 2 || !TextToSingle(Words[0], R) || !TextToSingle(Words[1], A)) return false;
  Radius = R;
  Angle = A;
  return true;
}

std::string FormatArcLine(double Radius, double StartAngle, double EndAngle) {
  return Format("%.6f %.6f %.6f", {Radius, StartAngle, EndAngle});
}

bool ParseArcLine(std::string_view Line, double& Radius, double& StartAngle, double& EndAngle) {
  const std::vector<std::string_view> Words = SplitWords(Line);
  double Values[3] = {};
  if (Words.size() != 3) return false;
  for (size_t I = 0; I < 3; ++I)
    if (!TryTextToFloat(Words[I], Values[I])) return false;
  Radius = Values[0];
  StartAngle = Values[1];
  EndAngle = Values[2];
  return true;
}

std::string FormatPartCounts(const std::vector<int32_t>& Counts) {
  std::string Line(8, ' ');
  AppendInteger(Line, static_cast<int64_t>(Counts.size()));
  for (const int32_t Count : Counts) {
    Line += ' ';
    AppendInteger(Line, Count);
  }
  return Line;
}

bool ParsePartCounts(std::string_view Line, std::vector<int32_t>& Counts) {
  Counts.clear();
  std::string_view Rest = Line;
  int32_t Parts = 0;
  if (!TryTextToInt(TakeWord(Rest), Parts) || Parts < 0) return false;
  while (Counts.size() < static_cast<size_t>(Parts)) {
    int32_t Count = 0;
    if (!TryTextToInt(TakeWord(Rest), Count) || Count < 0) return false;
    Counts.push_back(Count);
  }
  return TakeWord(Rest).empty();
}

}  // namespace DigitalMapElements
