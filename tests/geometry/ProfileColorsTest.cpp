#include <gtest/gtest.h>

#include <set>

#include "geometry/ProfileColors.h"

TEST(ProfileColors, TwentyFourDistinctColoursForAnyIndex) {
  std::set<uint32_t> colours;
  for (int i = 0; i < ProfileColorCount; ++i) {
    EXPECT_EQ(Profile24Color(i) >> 24, 0u) << i;  // plain RGB values
    colours.insert(Profile24Color(i));
  }
  EXPECT_EQ(colours.size(), 24u);
  // Callers draw indices up to 34; they wrap around, as do negative ones.
  EXPECT_EQ(Profile24Color(24), Profile24Color(0));
  EXPECT_EQ(Profile24Color(34), Profile24Color(10));
  EXPECT_EQ(Profile24Color(-1), Profile24Color(23));
  EXPECT_EQ(Profile24Color(0), 0x0000FFu);  // red has its byte low
}

TEST(ProfileColors, GreyLevels) {
  EXPECT_EQ(GrayColor(80), 0xCCCCCCu);
  EXPECT_EQ(GrayColor(50), 0x808080u);
  EXPECT_EQ(GrayColor(0), 0x000000u);
  EXPECT_EQ(GrayColor(100), 0xFFFFFFu);
  EXPECT_EQ(GrayColor(250), 0xFFFFFFu);
  EXPECT_EQ(GrayColor(-5), 0x000000u);
}
