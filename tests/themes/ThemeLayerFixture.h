#pragma once
// Theme layers over host readers of the test's own records: a theme manager
// whose groups read HostPoints (points and symbols) or a small grid of the
// test (raster and grid), and a 400 x 300 view at one world unit per pixel
// over (0, 300) - (400, 0), so world (x, y) is pixel (x, 300 - y).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "HostThemeReader.h"
#include "display/ViewPortUnit.h"
#include "support/ScriptedUserInterface.h"
#include "themes/ThemeManager.h"

inline constexpr int32_t PointsCode = 0x02000800;
inline constexpr int32_t SymbolsCode = 0x02000900;
inline constexpr int32_t RasterCode = 0x02000A00;
inline constexpr int32_t GridCode = 0x02000B00;

// Colours of the fixture's fields (red in the low byte).
inline constexpr uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Yellow = 0x00FFFF, Aqua = 0xFFFF00,
                          OverflowGrey = 0x404080;

// A pixel's bytes as stored: blue, green, red.
using TBytes = std::array<int, 3>;
inline constexpr TBytes WhiteBytes{255, 255, 255};
TBytes Stored(uint32_t colour);
TBytes PixelAt(const QImage& image, int x, int y);

// Field 0 of PointsCode, RasterCode and GridCode: ranges [0,10] red,
// [10,20] green, [20,30] blue, overflow OverflowGrey. Field 1 of PointsCode:
// single values 5 yellow and 7 aqua, overflow OverflowGrey.
TThemeFieldDesc RangeField(uint32_t code);
TThemeFieldDesc SingleValueField(uint32_t code);

// A display field: mark shape 0 (a square of side 2 x Size + 1).
TThemeDisplayField DisplayField(uint32_t code, uint8_t pos, uint8_t size = 2, int8_t dx = 0, int8_t dy = 0);

class ThemeLayerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A theme named Name of the group of Code, showing Fields.
  TdgtTheme& AddTheme(int32_t code, const TThemeDisplayFields& fields, const std::string& name = "data.txt");
  TdgtTheme& OpenTheme(int32_t code, const TThemeDisplayFields& fields, const std::string& name = "data.txt") {
    TdgtTheme& Theme = AddTheme(code, fields, name);
    Theme.Open();
    return Theme;
  }
  // The layer its class makes for Theme, shown, drawing through View.
  template <class TLayer>
  std::unique_ptr<TLayer> LayerOf(TdgtTheme& theme) {
    auto Layer = std::make_unique<TLayer>(&theme);
    Layer->SetVisible(true);
    Layer->SetViewport(&View);
    return Layer;
  }
  TBytes Pixel(int x, int y) { return PixelAt(View.DrawBuffer(), x, y); }

  TdgtViewPort View;
  std::unique_ptr<TdgtThemeManager> Manager;
  TScriptedUserInterfaceGuard UI;
};
