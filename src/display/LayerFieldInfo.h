#pragma once
// What a layer tells the legend and the information window about the fields
// it draws: per field, its name with the field's position ("Level=0"), then
// lines of text and colour. The first line holds "1" for ranged profiles
// and "0" otherwise, the second the field's unit, and every further line a
// profile's text and colour (for ranges the overflow last).
#include <cstdint>
#include <string>
#include <vector>

struct TFieldInfoLine {
  std::string Text;
  uint32_t Color = 0;
};

struct TFieldInfo {
  std::string Name;
  std::vector<TFieldInfoLine> Lines;
};

using TFieldInfoList = std::vector<TFieldInfo>;

// The theme type of a layer that shows no theme.
inline constexpr int32_t NoThemeType = -9999;
