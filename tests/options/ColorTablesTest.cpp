#include <gtest/gtest.h>

#include "options/DisplayColorTables.h"

namespace {

TEST(BuildingClasses, UpperBoundBelongsToTheNextClass) {
  const std::vector<TBuildColorRec>& classes = DefaultBuildColors();  // 0-10-20-40-80-160
  const std::pair<int32_t, int> cases[] = {{-1, -1}, {0, 0},  {9, 0},  {10, 1},  {19, 1},
                                           {20, 2},  {79, 3}, {80, 4}, {159, 4}, {160, -1}};
  for (const auto& [height, index] : cases) EXPECT_EQ(BuildingClassIndex(classes, height), index) << height;
  // The first class that holds the height wins where classes overlap.
  EXPECT_EQ(BuildingClassIndex({{0, 50, 1}, {10, 20, 2}}, 15), 0);
  EXPECT_EQ(BuildingClassIndex({}, 15), -1);
}

TEST(BuildingClasses, LegendStatesTheDrawingRule) {
  EXPECT_EQ(BuildingClassLegendText({0, 10, 0}), "0    m <= x < 10   m");
  EXPECT_EQ(BuildingClassLegendText({-5, 32000, 0}), "-5   m <= x < 32000m");
}

TEST(HeightSteps, ColourOfAHeight) {
  const std::vector<THeightColorRec>& steps = DefaultHeightColors();
  const std::pair<int32_t, uint32_t> cases[] = {{-32768, 0xE66428},  // below the first step: the first colour
                                                {-10000, 0xE66428},
                                                {250, 0x9AC4D1},  // on a step
                                                // Halfway from 250 (0x9AC4D1) to 600 (0x68B0E6): red 209 + 21/2, green
                                                // 196 - 20/2, blue 154 - 50/2, each truncated.
                                                {425, 0x81BADB},
                                                {10000, 0xFFFFFF},
                                                {32767, 0xFFFFFF}};  // above the last step: the last colour
  for (const auto& [height, color] : cases) EXPECT_EQ(HeightStepColor(steps, height), color) << height;
  // Channels move towards the next step's colour without rounding up.
  EXPECT_EQ(HeightStepColor({{0, 0x000000}, {3, 0x0000FF}}, 1), 0x000055u);
  EXPECT_EQ(HeightStepColor({{0, 0x0000FF}, {3, 0x000000}}, 1), 0x0000AAu);
  EXPECT_EQ(HeightStepColor({}, 5), 0u);
}

}  // namespace
