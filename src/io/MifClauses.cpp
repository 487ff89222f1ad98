// Style clauses, the CoordSys clause and the small conversions of MIF values.
#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/StringUtils.h"
#include "io/MifRecords.h"
#include "io/VectorFileSyntax.h"

namespace MapInfoMif {

using DigitalMapElements::TClauseValue;

namespace {

// The values between the first "(" and a closing ")"; none without "(".
std::optional<std::vector<TClauseValue>> ClauseArguments(std::string_view line) {
  const size_t Open = line.find('(');
  if (Open == std::string_view::npos) return std::nullopt;
  std::string_view Arguments = TrimView(line.substr(Open + 1));
  if (!Arguments.empty() && Arguments.back() == ')') Arguments.remove_suffix(1);
  return DigitalMapElements::SplitValues(Arguments);
}

bool IntAt(const std::vector<TClauseValue>& values, size_t index, int32_t& value) {
  return index < values.size() && TryTextToInt(values[index].Text, value);
}

int32_t IntOr(const std::vector<TClauseValue>& values, size_t index, int32_t fallback) {
  int32_t Value = 0;
  return IntAt(values, index, Value) ? Value : fallback;
}

int16_t Clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

}  // namespace

int32_t MifColorToWin(int32_t color) {
  const uint32_t C = static_cast<uint32_t>(color);
  return static_cast<int32_t>(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF));
}

int MifPenWidth(int width) {
  if (width < 8) return width;
  if (width <= 10 || width >= 2048) return 1;
  // Widths above 10 are in tenths of a point, offset by 10; halves go to
  // the even neighbour.
  const int Tenths = width - 10;
  int Whole = Tenths / 10;
  const int Rest = Tenths % 10;
  if (Rest > 5 || (Rest == 5 && Whole % 2 == 1)) ++Whole;
  return Whole;
}

int MifBrushStyle(int pattern) {
  auto In = [pattern](int low, int high) { return pattern >= low && pattern <= high; };
  if (pattern == 1) return 1;                                               // clear
  if (pattern == 3 || In(19, 23)) return 2;                                 // horizontal
  if (pattern == 4 || In(24, 28)) return 3;                                 // vertical
  if (pattern == 5 || In(29, 33)) return 5;                                 // backward diagonal
  if (pattern == 6 || In(34, 38)) return 4;                                 // forward diagonal
  if (pattern == 7 || In(39, 43) || In(56, 60)) return 6;                   // cross
  if (pattern == 8 || In(44, 52) || pattern == 55 || In(61, 70)) return 7;  // diagonal cross
  if (pattern == 53) return 61;
  return 0;
}

bool ParseMifPen(std::string_view line, TdgtPenAttrib& pen) {
  const auto Values = ClauseArguments(line);
  int32_t Width = 0, Pattern = 0, Color = 0;
  if (!Values || Values->size() != 3 || !IntAt(*Values, 0, Width) || !IntAt(*Values, 1, Pattern) ||
      !IntAt(*Values, 2, Color))
    return false;
  pen.Width = Clamp16(MifPenWidth(Width));
  pen.Pattern = Clamp16(Pattern);
  pen.Color = MifColorToWin(Color);
  return true;
}

void ParseMifBrush(std::string_view line, TdgtBrushAttrib& brush) {
  const auto Values = ClauseArguments(line);
  int32_t Pattern = 0, Fore = 0, Back = 0;
  const bool WithBack = Values && Values->size() == 3;
  if (!Values || (Values->size() != 2 && !WithBack) || !IntAt(*Values, 0, Pattern) || !IntAt(*Values, 1, Fore) ||
      (WithBack && !IntAt(*Values, 2, Back))) {
    brush = TdgtBrushAttrib{};
    return;
  }
  brush.Pattern = static_cast<int16_t>(MifBrushStyle(Pattern));
  brush.ForeColor = MifColorToWin(Fore);
  brush.BackColor = WithBack ? MifColorToWin(Back) : -1;
}

TSymbolClause ParseMifSymbol(std::string_view line) {
  TSymbolClause Clause = DigitalMapElements::ParseSymbolClause(line);
  switch (Clause.Form) {
    case 1: {
      // MIF orders form 1 as shape, colour, size (the vector files put the
      // size second).
      const auto Values = ClauseArguments(line);
      Clause.Symbol1.Shape = Clamp16(IntOr(*Values, 0, 1));
      Clause.Symbol1.Color = MifColorToWin(IntOr(*Values, 1, 0));
      Clause.Symbol1.Size = Clamp16(IntOr(*Values, 2, 1));
      break;
    }
    case 2:
      Clause.Symbol2.Color = MifColorToWin(Clause.Symbol2.Color);
      break;
    case 3:
      Clause.Symbol3.Color = MifColorToWin(Clause.Symbol3.Color);
      break;
    default:
      break;
  }
  return Clause;
}

TdgtFontAttrib ParseMifFont(std::string_view line) {
  TdgtFontAttrib Font;
  Font.Size = 8;
  Font.BackColor = -1;
  const auto Values = ClauseArguments(line);
  if (!Values) return Font;
  Font.Name = (*Values)[0].Text;
  // Flags the drawing has no use for: all capitals (512) and expanded
  // spacing (1024).
  int32_t Style = IntOr(*Values, 1, 0);
  if (Style & 1024) Style -= 1024;
  if (Style & 512) Style -= 512;
  Font.Style = Clamp16(Style);
  const int32_t Size = IntOr(*Values, 2, 0);
  Font.Size = Clamp16(Size == 0 ? 8 : Size);
  Font.ForeColor = MifColorToWin(IntOr(*Values, 3, 0));
  int32_t Back = 0;
  Font.BackColor = IntAt(*Values, 4, Back) ? MifColorToWin(Back) : -1;
  return Font;
}

namespace {

struct TWord {
  std::string_view Text;
  bool Quoted = false;
};

// Words split at blanks and commas; parentheses are dropped and a quoted
// word keeps its blanks.
std::vector<TWord> CoordSysWords(std::string_view clause) {
  std::vector<TWord> Words;
  size_t I = 0;
  auto IsSeparator = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '(' || c == ')'; };
  while (I < clause.size()) {
    if (IsSeparator(clause[I])) {
      ++I;
    } else if (clause[I] == '"') {
      const size_t Close = clause.find('"', I + 1);
      const size_t End = Close == std::string_view::npos ? clause.size() : Close;
      Words.push_back({clause.substr(I + 1, End - I - 1), true});
      I = End + 1;
    } else {
      size_t End = I;
      while (End < clause.size() && !IsSeparator(clause[End])) ++End;
      Words.push_back({clause.substr(I, End - I), false});
      I = End;
    }
  }
  return Words;
}

class TCoordSysParser {
public:
  TCoordSysParser(std::string_view clause, std::vector<std::string>& warnings)
      : FWords(CoordSysWords(clause)), FWarnings(warnings) {}

  TMifCoordSys Parse() {
    if (!Keyword("CoordSys")) Warn("no CoordSys keyword");
    if (Keyword("Earth")) {
      FResult.Earth = true;
      if (Keyword("Projection")) Projection();
    } else if (Keyword("NonEarth")) {
      Keyword("Units");
      if (At() && At()->Quoted) FResult.Unit = std::string(Take().Text);
    }
    while (At()) {
      if (Keyword("Bounds"))
        BoundsPart();
      else
        Warn(Format("CoordSys word \"%s\" not supported", {std::string(Take().Text)}));
    }
    return FResult;
  }

private:
  const TWord* At() const { return FPos < FWords.size() ? &FWords[FPos] : nullptr; }
  const TWord& Take() { return FWords[FPos++]; }
  bool Keyword(std::string_view name) {
    if (!At() || At()->Quoted || !SameText(At()->Text, name)) return false;
    ++FPos;
    return true;
  }
  bool Number(double& value) {
    if (!At() || At()->Quoted || !TryTextToFloat(At()->Text, value)) return false;
    ++FPos;
    return true;
  }
  int Integer() {
    double Value = 0;
    if (!Number(Value)) {
      Warn("CoordSys number missing");
      return 0;
    }
    return static_cast<int>(std::clamp(Value, -1e9, 1e9));
  }
  // Up to Max numbers in a row.
  void Numbers(std::vector<double>& into, size_t max) {
    double Value = 0;
    while (into.size() < max && Number(Value)) into.push_back(Value);
  }
  void Projection() {
    FResult.ProjectionType = Integer();
    FResult.Datum = Integer();
    if (FResult.Datum == 999 || FResult.Datum == 9999) {
      FResult.Ellipsoid = Integer();
      Numbers(FResult.DatumParams, FResult.Datum == 999 ? 3 : 8);
    }
    if (At() && At()->Quoted) FResult.Unit = std::string(Take().Text);
    Numbers(FResult.Params, 8);
  }
  void BoundsPart() {
    double V[4] = {};
    for (double& Value : V)
      if (!Number(Value)) {
        Warn("CoordSys bounds need four numbers");
        return;
      }
    FResult.Bounds = TRect2D{std::min(V[0], V[2]), std::max(V[1], V[3]), std::max(V[0], V[2]), std::min(V[1], V[3])};
  }
  void Warn(std::string text) { FWarnings.push_back(std::move(text)); }

  std::vector<TWord> FWords;
  size_t FPos = 0;
  std::vector<std::string>& FWarnings;
  TMifCoordSys FResult;
};

}  // namespace

TMifCoordSys ParseCoordSys(std::string_view clause, std::vector<std::string>& warnings) {
  return TCoordSysParser(clause, warnings).Parse();
}

// trunc((mid + 14) / 15) * 15 as the eastern hemisphere has always had it;
// the western takes its mirror image, where the plain formula went east.
double LongLatCentralMeridian(double midLongitude) {
  const double east = std::trunc((std::abs(midLongitude) + 14) / 15) * 15;
  return midLongitude < 0 ? -east : east;
}

}  // namespace MapInfoMif
