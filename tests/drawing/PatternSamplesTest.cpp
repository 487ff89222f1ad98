#include <gtest/gtest.h>

#include "Canvas.h"
#include "drawing/PatternSamples.h"
#include "drawing/Patterns.h"

// The style dialogs draw their list items with these calls and arguments.
TEST_F(Canvas, LinePatternSample) {
  Options.PenColor = WinBlue;  // the selection frame takes the options' pen colour
  Apply();
  DrawLinePattern(2, WinRed, QRect(0, 0, 24, 5), 0, 1, 1, 0, 1);
  DrawLinePattern(3, WinRed, QRect(0, 5, 24, 5), 2, 1, 2, SampleSelected, 1);
  const std::string art = Art();
  EXPECT_EQ(art.substr(0 * 25, 24), "........................");
  EXPECT_EQ(art.substr(2 * 25, 24), "RRRRRRRR....RRRRRRRR....");  // across the middle row
  // Selected: framed; dots stretched by 2, inset by 2 pixels.
  EXPECT_EQ(art.substr(5 * 25, 24), "BBBBBBBBBBBBBBBBBBBBBBBB");
  EXPECT_EQ(art.substr(7 * 25, 24), "B.RR....RR....RR....RR.B");
  EXPECT_EQ(art.substr(9 * 25, 24), "BBBBBBBBBBBBBBBBBBBBBBBB");
  EXPECT_EQ(art.substr(10 * 25, 24), "........................");
}

TEST_F(Canvas, FillPatternSample) {
  Options.PenColor = WinBlack;
  Apply();
  DrawFillPattern(6, WinRed, WinGreen, 2, 1, 1, SampleSelected, 1, QRect(0, 0, 12, 10), WinBlue);
  const std::string art = Art();
  EXPECT_EQ(art.substr(0 * 25, 12), "BBBBBBBBBBBB");  // frame of the selected item
  EXPECT_EQ(art.substr(1 * 25, 12), "B..........B");
  EXPECT_EQ(art.substr(2 * 25, 12), "B.########.B");  // outline of the inset box
  EXPECT_EQ(art.substr(3 * 25, 12), "B.#GGGGGG#.B");  // horizontal hatch on row 8k only
  EXPECT_EQ(art.substr(7 * 25, 12), "B.########.B");
  EXPECT_EQ(art.substr(9 * 25, 12), "BBBBBBBBBBBB");
  EXPECT_EQ(art[9 * 25 + 12], '.');
}
