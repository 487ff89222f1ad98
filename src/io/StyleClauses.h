#pragma once
// The clause lines of attribute blocks: pen, brush, symbol and font clauses,
// the round-corner line, the arc line and the part-count line. Readers fill
// what they can and answer false when some value was missing or did not
// convert, so that the caller can warn; the values then take the defaults
// named below.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/ElementStyles.h"

namespace DigitalMapElements {

// "  PEN (%d, %d, %d)": Width, Pattern, Color.
std::string FormatPenClause(const TdgtPenAttrib& pen);
// The values after "(", split at commas. Defaults: Width 1, Pattern 1,
// Color 0 (also for a line without "(").
bool ParsePenClause(std::string_view line, TdgtPenAttrib& pen);

// "  BRUSH (%d, %d, %d)": Pattern, ForeColor, BackColor.
std::string FormatBrushClause(const TdgtBrushAttrib& brush);
// Defaults: Pattern 1, ForeColor 0, BackColor 0. Two values are a whole
// clause: BackColor is then 0.
bool ParseBrushClause(std::string_view line, TdgtBrushAttrib& brush);

// Form 1: "  SYMBOL (%d, %d, %d)": Shape, Size, Color.
std::string FormatSymbol1Clause(const TdgtSymbol1Attrib& symbol);
// Form 2: "  SYMBOL (%d, %d, %d, %s, %d, %f)": Shape, Color, Size,
// FontName (quoted only when it holds a comma, a quote, a control
// character or blanks at an end), Style, Rotation.
std::string FormatSymbol2Clause(const TdgtSymbol2Attrib& symbol);
// Form 3: "  SYMBOL ("%s", %d, %d, %d)": FileName, Color, Size, CustomStyle.
std::string FormatSymbol3Clause(const TdgtSymbol3Attrib& symbol);

struct TSymbolClause {
  int Form = 0;  // 0: not a symbol clause, or a number of values of no form
  bool Clean = true;
  TdgtSymbol1Attrib Symbol1;
  TdgtSymbol2Attrib Symbol2;
  TdgtSymbol3Attrib Symbol3;
};
// A clause whose keyword (the text before "(") is "Symbol" in any case, or
// holds "SYMBOL". The number of values picks the form: 3 values form 1, 6
// form 2, 4 form 3. Only the record of that form is filled; numbers that do
// not convert take 1 for Shape, Size and the form-2 Color, 0 for the rest.
TSymbolClause ParseSymbolClause(std::string_view line);

// "  FONT ("%s", %d, %d, %d, %d)": Name, Style, Size, ForeColor, BackColor.
std::string FormatFontClause(const TdgtFontAttrib& font);
// Values that are missing or do not convert take 0 (an empty name); the
// font's Angle is not part of the clause and stays.
bool ParseFontClause(std::string_view line, TdgtFontAttrib& font);

// Round-corner line "%.5f %.5f": Radius, Angle.
std::string FormatRoundCorner(float radius, float angle);
bool ParseRoundCorner(std::string_view line, float& radius, float& angle);

// Arc line "%.6f %.6f %.6f": Radius, StartAngle, EndAngle (radians).
std::string FormatArcLine(double radius, double startAngle, double endAngle);
bool ParseArcLine(std::string_view line, double& radius, double& startAngle, double& endAngle);

// Part-count line: eight blanks, the number of parts, then " %d" per part.
std::string FormatPartCounts(const std::vector<int32_t>& counts);
// The first word is the number of parts, each next word a part's count. The
// list ends early, with false, at a word that is missing, not a whole
// number or negative; the counts read before it stay.
bool ParsePartCounts(std::string_view line, std::vector<int32_t>& counts);

}  // namespace DigitalMapElements
