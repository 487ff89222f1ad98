/*
 * Formats and parses the one-line style clauses (pen, brush, three symbol forms, font) and the
 * numeric lines for round corners, arcs and part counts. Each clause parser takes the values
 * inside the parentheses through ClauseValues and reads them by position with TValueReader. Every
 * field is written, and a missing or unconvertible value gets a fixed fallback. The returned flag
 * says whether the line had the expected value count and every value converted. Each formatter
 * writes fields in the order its parser reads them.
 */
#include "io/StyleClauses.h"

#include <optional>

#include "core/Format.h"
#include "core/StringUtils.h"
#include "io/VectorFileSyntax.h"

namespace DigitalMapElements {

namespace {

// The values between the first "(" and a closing ")" at the end; none when
// the line has no "(".
std::optional<std::vector<TClauseValue>> ClauseValues(std::string_view line) {
  // Example: "  PEN (1, 2, 0)" gives the text "1, 2, 0", split into three values. A line without a
  // closing parenthesis is still split.
  const size_t Open = line.find('(');
  if (Open == std::string_view::npos) return std::nullopt;
  std::string Arguments = Trim(line.substr(Open + 1));
  if (!Arguments.empty() && Arguments.back() == ')') Arguments.pop_back();
  return SplitValues(Arguments);
}

// Reads value Index into Value when it converts, else sets Default; false
// when the default was taken.
class TValueReader {
public:
  explicit TValueReader(const std::vector<TClauseValue>& values) : FValues(values) {}

  bool Clean() const { return FClean; }

  template <class T>
  void Number(size_t index, T& value, T fallback) {
    // An index past the list and a failed conversion both store the fallback and clear Clean.
    if (!(index < FValues.size() && Convert(FValues[index].Text, value))) Take(value, fallback);
  }
  void Text(size_t index, std::string& value) {
    // Text values are taken as split, without conversion, so a value that is present never clears
    // Clean.
    if (index < FValues.size())
      value = FValues[index].Text;
    else
      Take(value, std::string());
  }

private:
  template <class T>
  void Take(T& value, T fallback) {
    value = std::move(fallback);
    FClean = false;
  }
  static bool Convert(std::string_view text, int32_t& value) { return TryTextToInt(text, value); }
  static bool Convert(std::string_view text, int16_t& value) { return TextToInt16(text, value); }
  static bool Convert(std::string_view text, float& value) { return TextToSingle(text, value); }

  const std::vector<TClauseValue>& FValues;
  bool FClean = true;
};

// Of a cleaned name: what an unquoted value would lose or split at.
bool NeedsQuotes(std::string_view name) {
  // Example: "Arial" stays bare, while "Map, Symbols" or " Arial" need quotes.
  if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) return true;
  return name.find_first_of(",\"") != std::string_view::npos;
}

bool IsSymbolKeyword(std::string_view line) {
  // Accepted keywords are those equal to Symbol in any case, or containing SYMBOL in capitals.
  const std::string Keyword = Trim(line.substr(0, line.find('(')));
  return SameText(Keyword, "Symbol") || Keyword.find("SYMBOL") != std::string::npos;
}

}  // namespace

namespace {

// "  <keyword> (a, b, c)"
std::string ThreeNumberClause(std::string_view keyword, int64_t a, int64_t b, int64_t c) {
  // Example: ThreeNumberClause("PEN", 1, 2, 0) gives "  PEN (1, 2, 0)".
  std::string Line = "  ";
  Line.reserve(40);
  (Line += keyword) += " (";
  AppendInteger(Line, a);
  Line += ", ";
  AppendInteger(Line, b);
  Line += ", ";
  AppendInteger(Line, c);
  Line += ')';
  return Line;
}

}  // namespace

std::string FormatPenClause(const TdgtPenAttrib& pen) {
  return ThreeNumberClause("PEN", pen.Width, pen.Pattern, pen.Color);
}

bool ParsePenClause(std::string_view line, TdgtPenAttrib& pen) {
  const auto Values = ClauseValues(line);
  const std::vector<TClauseValue> None;
  // Without parentheses the reader works on the empty None list, so the pen gets width 1, pattern
  // 1 and color 0, and the result is false.
  TValueReader Reader(Values ? *Values : None);
  Reader.Number<int16_t>(0, pen.Width, 1);
  Reader.Number<int16_t>(1, pen.Pattern, 1);
  Reader.Number<int32_t>(2, pen.Color, 0);
  // The result is true only for exactly three converted values. A fourth value makes it false,
  // although the first three are still stored.
  return Values && Values->size() == 3 && Reader.Clean();
}

std::string FormatBrushClause(const TdgtBrushAttrib& brush) {
  return ThreeNumberClause("BRUSH", brush.Pattern, brush.ForeColor, brush.BackColor);
}

bool ParseBrushClause(std::string_view line, TdgtBrushAttrib& brush) {
  const auto Values = ClauseValues(line);
  const std::vector<TClauseValue> None;
  TValueReader Reader(Values ? *Values : None);
  Reader.Number<int16_t>(0, brush.Pattern, 1);
  Reader.Number<int32_t>(1, brush.ForeColor, 0);
  // Two values are also valid; back color is then set to 0 without clearing Clean. "BRUSH (2,
  // 255)" gives pattern 2, fore color 255, back color 0 and true.
  const bool WithBack = Values && Values->size() == 3;
  if (WithBack)
    Reader.Number<int32_t>(2, brush.BackColor, 0);
  else
    brush.BackColor = 0;
  return Values && (Values->size() == 2 || WithBack) && Reader.Clean();
}

std::string FormatSymbol1Clause(const TdgtSymbol1Attrib& symbol) {
  return Format("  SYMBOL (%d, %d, %d)", {symbol.Shape, symbol.Size, symbol.Color});
}

std::string FormatSymbol2Clause(const TdgtSymbol2Attrib& symbol) {
  const std::string Clean = CleanName(symbol.FontName);
  // Font names are cleaned first and quoted only when NeedsQuotes finds a boundary blank, comma or
  // quote. File names in form 3 are always quoted.
  const std::string FontName = NeedsQuotes(Clean) ? QuoteName(Clean) : Clean;
  return Format("  SYMBOL (%d, %d, %d, %s, %d, %f)",
                {symbol.Shape, symbol.Color, symbol.Size, FontName, symbol.Style, symbol.Rotation});
}

std::string FormatSymbol3Clause(const TdgtSymbol3Attrib& symbol) {
  return Format("  SYMBOL (%s, %d, %d, %d)",
                {QuoteName(symbol.FileName), symbol.Color, symbol.Size, symbol.CustomStyle});
}

TSymbolClause ParseSymbolClause(std::string_view line) {
  TSymbolClause Clause;
  const auto Values = ClauseValues(line);
  // A line with another keyword or no parenthesis returns the clause as default-constructed.
  if (!IsSymbolKeyword(line) || !Values) return Clause;
  TValueReader Reader(*Values);
  // The value count picks the form. Three values give form 1 (shape, size, color), six give form 2
  // (shape, color, size, font, style, rotation) and four give form 3 (file, color, size, custom
  // style). Other counts return without setting Form or Clean.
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

std::string FormatFontClause(const TdgtFontAttrib& font) {
  return Format("  FONT (%s, %d, %d, %d, %d)",
                {QuoteName(font.Name), font.Style, font.Size, font.ForeColor, font.BackColor});
}

bool ParseFontClause(std::string_view line, TdgtFontAttrib& font) {
  const auto Values = ClauseValues(line);
  const std::vector<TClauseValue> None;
  TValueReader Reader(Values ? *Values : None);
  Reader.Text(0, font.Name);
  Reader.Number<int16_t>(1, font.Style, 0);
  Reader.Number<int16_t>(2, font.Size, 0);
  Reader.Number<int32_t>(3, font.ForeColor, 0);
  Reader.Number<int32_t>(4, font.BackColor, 0);
  // The font is valid only with exactly five values, the name counting as one.
  return Values && Values->size() == 5 && Reader.Clean();
}

std::string FormatRoundCorner(float radius, float angle) { return Format("%.5f %.5f", {radius, angle}); }

bool ParseRoundCorner(std::string_view line, float& radius, float& angle) {
  const std::vector<std::string_view> Words = SplitWords(line);
  float R = 0, A = 0;
  // Values are parsed into locals first, so radius and angle stay unchanged when the line fails.
  if (Words.size() != 2 || !TextToSingle(Words[0], R) || !TextToSingle(Words[1], A)) return false;
  radius = R;
  angle = A;
  return true;
}

std::string FormatArcLine(double radius, double startAngle, double endAngle) {
  return Format("%.6f %.6f %.6f", {radius, startAngle, endAngle});
}

bool ParseArcLine(std::string_view line, double& radius, double& startAngle, double& endAngle) {
  const std::vector<std::string_view> Words = SplitWords(line);
  double Values[3] = {};
  // As with round corners, all three outputs are written only after every word converts.
  if (Words.size() != 3) return false;
  for (size_t I = 0; I < 3; ++I)
    if (!TryTextToFloat(Words[I], Values[I])) return false;
  radius = Values[0];
  startAngle = Values[1];
  endAngle = Values[2];
  return true;
}

std::string FormatPartCounts(const std::vector<int32_t>& counts) {
  // The line is eight blanks, then the number of parts, then each count: {4, 5} gives "        2 4
  // 5".
  std::string Line(8, ' ');
  AppendInteger(Line, static_cast<int64_t>(counts.size()));
  for (const int32_t Count : counts) {
    Line += ' ';
    AppendInteger(Line, Count);
  }
  return Line;
}

bool ParsePartCounts(std::string_view line, std::vector<int32_t>& counts) {
  counts.clear();
  std::string_view Rest = line;
  int32_t Parts = 0;
  // The first word gives how many counts follow; a negative or unreadable number fails.
  if (!TryTextToInt(TakeWord(Rest), Parts) || Parts < 0) return false;
  while (counts.size() < static_cast<size_t>(Parts)) {
    int32_t Count = 0;
    if (!TryTextToInt(TakeWord(Rest), Count) || Count < 0) return false;
    counts.push_back(Count);
  }
  // Trailing words make the line invalid. On any failure, the counts already pushed stay in the
  // vector.
  return TakeWord(Rest).empty();
}

}  // namespace DigitalMapElements
