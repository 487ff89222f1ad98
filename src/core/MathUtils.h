#pragma once
#include <cstdint>

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), as the classic runtime did. NaN, the infinities and
// values outside the int64 range raise ERangeError.
int64_t Round(double value);
