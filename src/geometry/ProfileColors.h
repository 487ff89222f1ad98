#pragma once
// Fixed colours offered to theme profiles and terrain features, as Windows
// colour values (0x00BBGGRR).
#include <cstdint>

inline constexpr int ProfileColorCount = 24;

// One of 24 distinct colours; any index is taken modulo 24, so callers that
// draw from a wider range still get a colour of the set.
uint32_t Profile24Color(int index);

// The grey of the given lightness in percent (0 black, 100 white; clamped).
uint32_t GrayColor(int percent);
