#include "core/MathUtils.h"

#include <cmath>

#include "core/Exceptions.h"

int64_t Round(double value) {
  // 2^63 is exact in a double; every double below it converts safely (doubles
  // from 2^52 up have no fraction, so the step up below cannot reach it).
  constexpr double Limit = 9223372036854775808.0;
  if (!(value >= -Limit && value < Limit)) throw ERangeError("Value out of range for a whole number");
  double whole = std::floor(value);
  const double fraction = value - whole;  // exact for doubles
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int64_t>(whole);
}
