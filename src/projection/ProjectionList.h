#pragma once
// The projection list (numbered from 0, the number stored in the coordinate
// parameters) and the categories the user picks a projection by.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int ProjectionCount = 73;
inline constexpr uint8_t GaussKrugerProjection = 10;
inline constexpr uint8_t LongLatProjection = 44;

// Name of projection Number; empty for a number outside the list.
std::string_view ProjectionName(int number);

struct TProjectionCategory {
  std::string_view Name;
  uint8_t CoordType;
};
inline constexpr int ProjectionCategoryCount = 13;
const std::array<TProjectionCategory, ProjectionCategoryCount>& ProjectionCategories();

// Category indexes whose sub-types are taken from the projection list.
inline constexpr int WorldCategory = 2;
inline constexpr int AzimuthalCategory = 3;
inline constexpr int GeneralCategory = 4;

// The projection numbers offered under Category, ascending; empty for the
// categories whose sub-types are not projections.
std::vector<int> CategoryProjections(int category);
