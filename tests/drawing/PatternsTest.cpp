#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/Patterns.h"

// Pattern numbers are stored in files: the sets may grow at the end, but the
// numbers below must keep their meaning.
TEST(Patterns, NumbersKeepTheirMeaning) {
  const std::vector<std::string> lines = {"None",
                                          "Solid",
                                          "Dash",
                                          "Dot",
                                          "Dash dot",
                                          "Dash dot dot",
                                          "Long dash",
                                          "Short dash",
                                          "Alternate",
                                          "Long dash dot",
                                          "Long dash short dash",
                                          "Sparse dot"};
  ASSERT_EQ(dgtPenPatternsCount(), int(lines.size()));
  for (int i = 0; i < dgtPenPatternsCount(); ++i) EXPECT_EQ(LinePatternAt(i).Name, lines[size_t(i)]);

  // 0 to 7 in the order of the classic brush styles that the region dialog lists.
  const std::vector<std::string> fills = {
      "Solid",    "Clear",    "Backward diagonal", "Cross",    "Diagonal cross", "Forward diagonal", "Horizontal",
      "Vertical", "Dots 50%", "Dots 25%",          "Dots 12%", "Dots 6%",        "Dots 75%",         "Bricks",
      "Grid",     "Zigzag"};
  ASSERT_EQ(dgtBrushPatternsCount(), int(fills.size()));
  for (int i = 0; i < dgtBrushPatternsCount(); ++i) EXPECT_EQ(FillPatternAt(i).Name, fills[size_t(i)]);

  EXPECT_EQ(FillPatternAt(2).Rows[0], 0x80);  // "/" rises to the right
  EXPECT_EQ(FillPatternAt(5).Rows[0], 0x01);  // "\" falls to the right
  EXPECT_EQ(LinePatternAt(2).Dashes[0], 8);
}

TEST(Patterns, PensAndBrushes) {
  EXPECT_EQ(PatternPen(0, Qt::red, 1).style(), Qt::NoPen);
  const QPen thin = PatternPen(1, Qt::red, 0);
  EXPECT_EQ(thin.width(), 1);
  EXPECT_EQ(thin.capStyle(), Qt::SquareCap);
  const QPen road = PatternPen(1, Qt::red, 5);
  EXPECT_EQ(road.capStyle(), Qt::RoundCap);
  EXPECT_EQ(road.joinStyle(), Qt::RoundJoin);
  const QPen dashed = PatternPen(4, Qt::red, 3);
  EXPECT_EQ(dashed.capStyle(), Qt::FlatCap);  // round caps would close the gaps
  EXPECT_EQ(dashed.dashPattern(), (QList<qreal>{8, 3, 1, 3}));

  EXPECT_EQ(PatternBrush(0, Qt::blue, Qt::white, false).style(), Qt::SolidPattern);
  EXPECT_EQ(PatternBrush(1, Qt::blue, Qt::white, true).style(), Qt::NoBrush);
  const QImage cell = PatternBrush(6, Qt::blue, Qt::white, false, 2).textureImage();
  ASSERT_EQ(cell.size(), QSize(16, 16));
  EXPECT_EQ(cell.pixel(15, 1), QColor(Qt::blue).rgb());  // row 0 doubled
  EXPECT_EQ(qAlpha(cell.pixel(3, 2)), 0);                // transparent gap
}
