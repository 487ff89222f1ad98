/*
 * Checks the numbered projection list and how its categories divide it. ProjectionName maps each
 * number below ProjectionCount to a distinct name and gives an empty name outside the list. Each
 * category carries the coordinate type a record uses, and CategoryProjections gives the projection
 * numbers offered under a category. Names are compared verbatim, spelling and trailing space
 * included.
 */
#include "projection/ProjectionList.h"

#include <gtest/gtest.h>

#include <set>

TEST(ProjectionListTest, NamesAreNumberedFromZero) {
  EXPECT_EQ(ProjectionName(0), "UTM Grid");
  EXPECT_EQ(ProjectionName(5), "Mercator");
  EXPECT_EQ(ProjectionName(19), "indricalEqualArea");
  EXPECT_EQ(ProjectionName(22), "Eckert I");
  EXPECT_EQ(ProjectionName(27), "Eckert VI");
  EXPECT_EQ(ProjectionName(38), "McBryde-Thomas Flat-Polar Sinusoidal");
  EXPECT_EQ(ProjectionName(44), "Robinson");
  EXPECT_EQ(ProjectionName(45), "Sinusoidal ");
  EXPECT_EQ(ProjectionName(58), "Lambert Azimuthal Equal Area");
  EXPECT_EQ(ProjectionName(65), "Alberts Conical Equal Area");
  EXPECT_EQ(ProjectionName(71), "Lambert Conformal Conic");
  EXPECT_EQ(ProjectionName(72), "Polyconic Map Projections");
  // Numbers past the last name, and negative numbers, give an empty name instead of failing.
  EXPECT_EQ(ProjectionName(73), "");
  EXPECT_EQ(ProjectionName(-1), "");
  std::set<std::string_view> Distinct;
  for (int N = 0; N < ProjectionCount; ++N) Distinct.insert(ProjectionName(N));
  EXPECT_EQ(Distinct.size(), 73u);
}

TEST(ProjectionListTest, CategoriesCarryTheirCoordinateTypes) {
  const auto& Categories = ProjectionCategories();
  // Expected types by category index: 0, then 1, then 2 for indices 2 to 8, 3 for 9 and 10, and 4
  // and 5 for the last two.
  const uint8_t Types[] = {0, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 5};
  for (size_t I = 0; I < Categories.size(); ++I) EXPECT_EQ(Categories[I].CoordType, Types[I]) << I;
  EXPECT_EQ(Categories[0].Name, "Non-Earth");
  EXPECT_EQ(Categories[5].Name, "Gauss-Kurger 3 degree");
  EXPECT_EQ(Categories[9].Name, "UTM-Sourthern");
  EXPECT_EQ(Categories[12].Name, "National Grid");
}

TEST(ProjectionListTest, SubTypeListsSplitTheProjectionList) {
  EXPECT_EQ(CategoryProjections(WorldCategory), (std::vector<int>{5, 12, 28, 39, 44, 45}));
  EXPECT_EQ(CategoryProjections(AzimuthalCategory), (std::vector<int>{55, 56, 57, 58}));
  const std::vector<int> General = CategoryProjections(GeneralCategory);
  EXPECT_EQ(General.size(), 58u);
  // Categories without a sub-list, such as 0 and 5, give an empty list.
  EXPECT_TRUE(CategoryProjections(0).empty());
  EXPECT_TRUE(CategoryProjections(5).empty());

  // Every number is in exactly one list, except 0, 1, 2, 10 and 33.
  std::multiset<int> All(General.begin(), General.end());
  for (int Category : {WorldCategory, AzimuthalCategory})
    for (int N : CategoryProjections(Category)) All.insert(N);
  for (int N : {0, 1, 2, 10, 33}) All.insert(N);
  for (int N = 0; N < ProjectionCount; ++N) EXPECT_EQ(All.count(N), 1u) << N;
}
