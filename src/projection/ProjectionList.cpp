/*
 * Provides the projection names by number and the categories a user picks from, and lists which
 * projection numbers each list-based category offers. Membership is kept as bitsets built once
 * from inclusive number ranges; listing scans a mask from 0 upward.
 */
#include "projection/ProjectionList.h"

#include <bitset>
#include <initializer_list>
#include <utility>

namespace {

// Names as users know them from stored maps, spelling included.
constexpr std::array<std::string_view, ProjectionCount> Names = {
    "UTM Grid",
    "UTM Local Grid",
    "National Grid",
    "Equirectangular Cylindrical",
    "Cassini-Soldner",
    "Mercator",
    "Oblique Mercator",
    "Transverse Mercator",
    "Gall Stereographic",
    "Gall Orthographic (or Gall-Peters)",
    "Gauss-Kruger",
    "Balthasart Cylindrical Projection",
    "Behrmann Cylindrical EqualArea",
    "Braun Stereographic Cylindrical",
    "Peter's Projection",
    "Lambert Cylindrical Equal Area",
    "Miller Cylindrical",
    "Trystan Edwards projection",
    "Cylindrical Equal Distance",
    "indricalEqualArea",
    "Collignon",
    "Craster Parabolic(Putnins P4)",
    "Eckert I",
    "Eckert II",
    "Eckert III",
    "Eckert IV",
    "Eckert V",
    "Eckert VI",
    "Eckert Sine",
    "Fahey",
    "Foucaut Stereographic Equivalent",
    "Foucaut Sinusoidal",
    "Loximuthal",
    "McBryde",
    "McBryde-Thomas Flat-Polar Parabolic",
    "McBryde-Thomas Flat-Polar Quartic",
    "McBryde-Thomas Flat-Polar Sine (No. 1)",
    "McBryde-Thomas Flat-Polar Sine (No. 2)",
    "McBryde-Thomas Flat-Polar Sinusoidal",
    "Mollweide",
    "Interupted Mollweide",
    "Nell",
    "Putnins P1",
    "Adams Orthembadic (Quartic Authalic)",
    "Robinson",
    "Sinusoidal ",
    "Wagner I (Kavraiskiy VI)",
    "Wagner II",
    "Wagner III",
    "Wagner IV",
    "Wagner VI",
    "Orthographic",
    "Stereographic",
    "Gnomonic",
    "General Vertical Perspective",
    "Azimuthal Equal Angle",
    "Azimuthal Equidistant",
    "Azimuthal Equal Area",
    "Lambert Azimuthal Equal Area",
    "Hammer",
    "Urmayev Flat-Polar Sinusoidal",
    "Urmayev V",
    "Winkel I",
    "Winkel II",
    "Wagner VII",
    "Alberts Conical Equal Area",
    "Bonne",
    "Equidistant Conic",
    "Van der Grinten I",
    "KavraiskiyV",
    "KavraiskiyVII",
    "Lambert Conformal Conic",
    "Polyconic Map Projections",
};

// Order matters: indexes 2, 3 and 4 are WorldCategory, AzimuthalCategory and GeneralCategory, and
// the second number is the coordinate type of that row.
constexpr std::array<TProjectionCategory, ProjectionCategoryCount> Categories = {{
    {"Non-Earth", 0},
    {"Long-Lat", 1},
    {"Projections of world", 2},
    {"Azimuthal family", 2},
    {"General Projections", 2},
    {"Gauss-Kurger 3 degree", 2},
    {"Gauss-Kurger 6 degree", 2},
    {"Gauss-Kurger 9 degree", 2},
    {"Gauss-Kurger custom", 2},
    {"UTM-Sourthern", 3},
    {"UTM-Northern", 3},
    {"UTM Local Grid", 4},
    {"National Grid", 5},
}};

using TMask = std::bitset<ProjectionCount>;

// A mask of the projections in the given inclusive ranges.
TMask MaskOf(std::initializer_list<std::pair<int, int>> ranges) {
  // Both ends are included: {{44, 45}} sets bits 44 and 45; a number at or beyond ProjectionCount
  // makes bitset::set throw std::out_of_range.
  TMask Mask;
  for (const auto& [First, Last] : ranges)
    for (int N = First; N <= Last; ++N) Mask.set(static_cast<size_t>(N));
  return Mask;
}

// Built once on first use. The three masks share no number, and 0, 1, 2, 10 and 33 are in none of
// them; World holds 6 numbers, Azimuthal 4 and General 58. Any other category gets the empty mask.
const TMask& CategoryMask(int category) {
  static const TMask World = MaskOf({{5, 5}, {12, 12}, {28, 28}, {39, 39}, {44, 45}});
  static const TMask Azimuthal = MaskOf({{55, 58}});
  static const TMask General =
      MaskOf({{3, 4}, {6, 9}, {11, 11}, {13, 27}, {29, 32}, {34, 38}, {40, 43}, {46, 54}, {59, 72}});
  static const TMask None;
  switch (category) {
    case WorldCategory:
      return World;
    case AzimuthalCategory:
      return Azimuthal;
    case GeneralCategory:
      return General;
    default:
      return None;
  }
}

}  // namespace

std::string_view ProjectionName(int number) {
  // Negative numbers and numbers from ProjectionCount up give an empty view instead of indexing
  // past the array.
  if (number < 0 || number >= ProjectionCount) return {};
  return Names[static_cast<size_t>(number)];
}

const std::array<TProjectionCategory, ProjectionCategoryCount>& ProjectionCategories() { return Categories; }

std::vector<int> CategoryProjections(int category) {
  const TMask& Mask = CategoryMask(category);
  std::vector<int> Numbers;
  // Scanning upward gives the ascending order; a category without a mask yields an empty vector.
  for (int N = 0; N < ProjectionCount; ++N)
    if (Mask.test(static_cast<size_t>(N))) Numbers.push_back(N);
  return Numbers;
}
