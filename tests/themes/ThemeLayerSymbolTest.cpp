/*
 * Checks the symbol layer, which leaves the drawing to the host reader. The tests cover which
 * records reach the reader, the positions it is given, the mark on the selected record, and what a
 * renderer draws before and after the theme closes.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ThemeLayerFixture.h"
#include "themes/LayerThemeSymbol.h"

namespace {

using ThemeLayerSymbol = ThemeLayerTest;

TEST_F(ThemeLayerSymbol, TheReaderDrawsEachVisibleRecordOncePerPixel) {
  // Record 1 lands on record 0's pixel, record 3 sits at -9999 and record 4 lies outside the
  // 400-wide view, so only records 0 and 2 are expected to be drawn.
  HostPoints().Records = {{100, 100, {}}, {100.2, 100.2, {}}, {200, 150, {}}, {-9999, -9999, {}}, {5000, 90, {}}};
  HostPoints().Selected = 2;
  TdgtTheme& Theme = OpenTheme(SymbolsCode, {});
  EXPECT_EQ(Theme.GetImageIndex(), 346);
  auto L = LayerOf<TdgtLayerThemeSymbol>(Theme);
  EXPECT_EQ(L->ImageIndex(), 346);
  L->Draw(View);
  ASSERT_EQ(HostPoints().Drawn.size(), 2u);
  EXPECT_EQ(HostPoints().Drawn[0].first, 0);
  EXPECT_EQ(HostPoints().Drawn[1].first, 2);
  // Drawn holds pixel points; world (200, 150) maps to pixel (200, 300 - 150), which has the same
  // numbers.
  EXPECT_EQ(HostPoints().Drawn[1].second.X, 200);
  EXPECT_EQ(HostPoints().Drawn[1].second.Y, 150);
  // The reader's square, drawn through the view it was given.
  EXPECT_EQ(Pixel(101, 201), Stored(0xFF0000));
  EXPECT_EQ(Pixel(103, 201), WhiteBytes);
  EXPECT_EQ(HostPoints().RecordMarks, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));

  L->ComputeExtent();
  // The extent takes in record 4, which is outside the view, but not the record at -9999.
  EXPECT_TRUE(IsSameRectangle(L->Extent(), Rectangle2(100, 150, 5000, 90), 0));
  EXPECT_EQ(L->LayerType(), 0x484);
  EXPECT_EQ(L->LayerDrawOrder(), 238);
}

}  // namespace

namespace {

// The positions are copied; the symbols only the reader draws, while its
// theme is open.
TEST_F(ThemeLayerSymbol, ARendererKeepsThePositionsAndDrawsNothingOnceTheReaderIsGone) {
  HostPoints().Records = {{100, 100, {}}};
  TdgtTheme& Theme = OpenTheme(SymbolsCode, {});
  auto L = LayerOf<TdgtLayerThemeSymbol>(Theme);
  std::unique_ptr<TLayerRenderer> Moved = L->CreateRenderer();
  std::unique_ptr<TLayerRenderer> Closed = L->CreateRenderer();
  // Changing the records after the renderers were made must not move what Moved draws.
  HostPoints().Records = {{200, 150, {}}};
  L.reset();
  Moved->Render(View);
  ASSERT_EQ(HostPoints().Drawn.size(), 1u);
  // World (100, 100) reaches the reader as pixel (100, 200).
  EXPECT_EQ(HostPoints().Drawn[0].second.X, 100);
  EXPECT_EQ(HostPoints().Drawn[0].second.Y, 200);

  Theme.Close();
  View.ClearDrawBuffer();
  Closed->Render(View);
  EXPECT_EQ(HostPoints().Drawn.size(), 1u);
  EXPECT_EQ(Pixel(100, 200), WhiteBytes);
}

}  // namespace
