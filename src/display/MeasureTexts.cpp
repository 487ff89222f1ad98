/*
 * Formats measured lengths and areas as labelled text. The value is first rounded to five
 * significant digits by printing it in scientific form and parsing it back. The magnitude then
 * picks the unit and the number of decimals.
 */
#include "display/MeasureTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Format.h"
#include "core/MathUtils.h"

namespace {

double FewDigits(double value) {
  const std::string Text = Format("%0.4e", {value});
  double Result = value;
  // If parsing fails, Result keeps the unrounded value.
  std::from_chars(Text.data(), Text.data() + Text.size(), Result);
  return Result;
}

// The decimals a kilometre value gets: about four significant digits.
int KilometreDecimals(double value) {
  // Example: 1.2345 km gives 2.91 and so 3 decimals. A value of 0 gives log10 of minus infinity,
  // hence an infinite Decimals, which falls back to 0.
  const double Decimals = 3 - std::log10(value);
  return static_cast<int>(Round(std::max(0.0, std::isfinite(Decimals) ? Decimals : 0.0)));
}

}  // namespace

std::string LengthText(std::string_view label, double metres) {
  const double Value = FewDigits(metres);
  if (Value <= 1000) return std::string(label) + Format(": %0.0fm", {Value});
  const double Km = Value / 1000;
  return std::string(label) + Format(": %*.*fkm", {0, KilometreDecimals(Km), Km});
}

std::string AreaValueText(double squareMetres) {
  const double Value = FewDigits(squareMetres);
  // The switch is at 1000 m² and not 1e6. So 5000 m² gives 0.005 km², 3 - log10(0.005) = 5.3,
  // hence 5 decimals.
  if (Value <= 1000) return Format("A: %0.0fm*m", {Value});
  const double Km2 = Value / 1000000;
  return Format("A: %*.*fkm*km", {0, KilometreDecimals(Km2), Km2});
}
