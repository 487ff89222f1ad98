/*
 * Builds colour values with red in the low byte, serves a fixed table of 24 colours by a wrapping
 * index, and makes greys from a percentage.
 */
#include "geometry/ProfileColors.h"

#include <algorithm>

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t ProfileColors[ProfileColorCount] = {
    Rgb(255, 0, 0),     Rgb(0, 160, 0),     Rgb(0, 0, 255),     Rgb(255, 255, 0),   Rgb(255, 0, 255), Rgb(0, 255, 255),
    Rgb(255, 128, 0),   Rgb(128, 0, 255),   Rgb(0, 255, 128),   Rgb(255, 0, 128),   Rgb(128, 255, 0), Rgb(0, 128, 255),
    Rgb(128, 0, 0),     Rgb(0, 96, 0),      Rgb(0, 0, 128),     Rgb(128, 128, 0),   Rgb(128, 0, 128), Rgb(0, 128, 128),
    Rgb(255, 128, 128), Rgb(128, 255, 128), Rgb(128, 128, 255), Rgb(255, 200, 128), Rgb(160, 82, 45), Rgb(64, 64, 64)};

}  // namespace

uint32_t Profile24Color(int index) {
  // The second modulo maps negative indices into range: -1 gives ((-1 % 24) + 24) % 24 = 23.
  const int i = ((index % ProfileColorCount) + ProfileColorCount) % ProfileColorCount;
  return ProfileColors[i];
}

uint32_t GrayColor(int percent) {
  // Adding 50 before dividing by 100 rounds to nearest: 50 gives (12750 + 50) / 100 = 128.
  const uint32_t v = (uint32_t(std::clamp(percent, 0, 100)) * 255 + 50) / 100;
  return Rgb(v, v, v);
}
