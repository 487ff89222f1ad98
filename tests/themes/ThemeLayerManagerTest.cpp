/*
 * Checks how TdgtLayerManagerNode turns themes into layers. Adding a theme opens it, files the
 * layer under the group for the theme's data type and reuses any layer already there. Removing one
 * layer or all layers closes the themes again.
 */
#include <gtest/gtest.h>

#include "ThemeLayerFixture.h"
#include "display/LayerNodeUnit.h"
#include "themes/LayerThemeSymbol.h"
#include "themes/LayerThemeVector.h"

namespace {

class ThemeLayerManager : public ThemeLayerTest {
protected:
  void SetUp() override {
    ThemeLayerTest::SetUp();
    Layers.SetViewport(&View);
    // Values 5 and 15 fall in the red and green ranges of the fixture's field.
    HostPoints().Records = {{100, 100, {5}}, {200, 150, {15}}};
  }
  TdgtLayerManagerNode Layers;
};

TEST_F(ThemeLayerManager, ShowsAThemeOnceInTheGroupOfItsDataType) {
  TdgtTheme& Theme = AddTheme(PointsCode, {DisplayField(PointsCode, 0)});
  TdgtLayerAbstract& Layer = Layers.AddThemeLayer(Theme);
  EXPECT_TRUE(Theme.IsOpen());
  EXPECT_NE(Theme.GetReader(), nullptr);
  ASSERT_NE(dynamic_cast<TdgtLayerThemeVector*>(&Layer), nullptr);
  EXPECT_EQ(Layer.Parent(), &Layers.FindGroup(237));
  EXPECT_TRUE(Layer.Visible());
  EXPECT_EQ(Layer.Viewport(), &View);
  EXPECT_EQ(Layer.Caption(), "data.txt");
  // The extent spans exactly the two records, (100, 100) and (200, 150).
  EXPECT_TRUE(IsSameRectangle(Layers.ThemesExtent(), Rectangle2(100, 150, 200, 100), 0));
  EXPECT_FALSE(Layers.IsEmpty());

  // Adding the same theme again returns the layer that is already there.
  EXPECT_EQ(&Layers.AddThemeLayer(Theme), &Layer);
  EXPECT_EQ(Layers.FindGroup(237).LayerCount(), 1);

  Layers.DrawLayers(View);
  // World (100, 100) is pixel (100, 200), and world (200, 150) is pixel (200, 150).
  EXPECT_EQ(Pixel(100, 200), Stored(Red));
  EXPECT_EQ(Pixel(200, 150), Stored(Green));

  Layers.RemoveThemeLayer(Theme);
  EXPECT_EQ(Layers.FindGroup(237).LayerCount(), 0);
  EXPECT_FALSE(Theme.IsOpen());
  EXPECT_EQ(Theme.GetReader(), nullptr);
  EXPECT_TRUE(Layers.IsEmpty());
}

TEST_F(ThemeLayerManager, SymbolThemesGoToTheirGroupAndAllThemeLayersAreFreedTogether) {
  TdgtTheme& Points = AddTheme(PointsCode, {DisplayField(PointsCode, 0)});
  TdgtTheme& Symbols = AddTheme(SymbolsCode, {}, "symbols.txt");
  Layers.AddThemeLayer(Points);
  TdgtLayerAbstract& Layer = Layers.AddThemeLayer(Symbols);
  EXPECT_NE(dynamic_cast<TdgtLayerThemeSymbol*>(&Layer), nullptr);
  EXPECT_EQ(Layers.FindGroup(238).LayerCount(), 1);
  EXPECT_EQ(Layers.FindGroup(238).Caption(), "Theme Symbol");

  Layers.RemoveAllLayers();
  EXPECT_EQ(Layers.FindGroup(237).LayerCount(), 0);
  EXPECT_EQ(Layers.FindGroup(238).LayerCount(), 0);
  EXPECT_FALSE(Points.IsOpen());
  EXPECT_FALSE(Symbols.IsOpen());
}

TEST_F(ThemeLayerManager, RefusesWhatIsNotATheme) {
  TObject NotATheme;
  EXPECT_THROW(Layers.AddThemeLayer(NotATheme), std::exception);
  EXPECT_TRUE(Layers.IsEmpty());
  // Runs outside any expectation, so a throw here fails the test.
  Layers.RemoveThemeLayer(NotATheme);
}

}  // namespace
