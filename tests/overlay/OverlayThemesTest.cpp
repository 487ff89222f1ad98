// Themes, their legend and network models through the overlay's operations,
// checked on the pictures it saves.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

#include "core/Stream.h"
#include "display/LayerNodeUnit.h"
#include "display/ViewPortUnit.h"
#include "display/MapView.h"
#include "document/zirORIDataBase.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "support/TempDir.h"
#include "themes/ThemeFields.h"

namespace {

constexpr int32_t TuningType = 0x06000000;
const QColor Red(0xFF, 0, 0), Green(0, 0xFF, 0), Blue(0, 0, 0xFF), White(Qt::white);

// The measured value of tuning records: up to -90 red, up to -60 green,
// above that the overflow colour, blue. Colours are 0x00BBGGRR.
void UseTuningFields(const TTempDir& dir) {
  const auto ini = dir.WriteFile("fields.ini",
                                 "[06000000]\nFieldCode=100663296\nFieldName=Level\nFieldUnit=dBm\nFieldType=0\n"
                                 "FieldMin=-120\nFieldMax=0\nFieldMaxColor=16711680\nCount=2\n"
                                 "Value00=-90\nColor00=255\nValue01=-60\nColor01=65280\n");
  TdgtThemeFields fields;
  fields.LoadFromIni(ini);
  TMemoryStream stream;
  fields.SaveToStream(stream);
  GlobalOptions().Option<TdgtThemeFieldsOption>().SetData(stream.Bytes());
}

QPoint DeviceOf(TgeoOverlay& overlay, double x, double y) {
  return overlay.View().Viewport().WorldToDevice(x, y);
}

QColor PixelAt(const QImage& picture, QPoint p) { return QColor(picture.pixel(p)); }

}  // namespace

// Records at known points in their profile colours; a record without
// position neither drawn nor stretching the view; the legend's swatches on
// the picture once it is shown.
TEST(OverlayThemes, TuningRecordsAreDrawnInTheirProfileColours) {
  StartLibrary();
  TTempDir dir;
  UseTuningFields(dir);
  // The first and last records hold no value: they only widen the view.
  const auto data = dir.WriteFile("drive.txt",
                                  "500 500 -9999\n"
                                  "1000 1000 -100\n"
                                  "-9999 -9999 -100\n"
                                  "1500 1500 -20\n"
                                  "2000 2000 -70\n"
                                  "2500 2500 -9999\n");
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.ClearTitle(), 1);
  ASSERT_EQ(overlay.AddTheme(TuningType, data.string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  ASSERT_EQ(overlay.ZoomToThemes(), 1) << LastErrorText();
  const QImage picture = overlay.RenderSnapshot();

  const QPoint low = DeviceOf(overlay, 1000, 1000), high = DeviceOf(overlay, 2000, 2000);
  EXPECT_GT(high.x() - low.x(), 150) << "the record at (-9999, -9999) must not widen the view";
  EXPECT_EQ(PixelAt(picture, low), Red);
  EXPECT_EQ(PixelAt(picture, DeviceOf(overlay, 1500, 1500)), Blue);
  EXPECT_EQ(PixelAt(picture, high), Green);
  EXPECT_EQ(PixelAt(picture, (low + high) / 2 + QPoint(40, 0)), White);

  overlay.ShowLegend(1);
  const QImage withLegend = overlay.RenderSnapshot();
  int red = 0, green = 0, blue = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 170; ++x) {
      const QColor c = PixelAt(withLegend, QPoint(x, y));
      red += c == Red, green += c == Green, blue += c == Blue;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(green, 20);
  EXPECT_GT(blue, 20);

  ASSERT_EQ(overlay.CloseThemes(), 1) << LastErrorText();
  overlay.ShowLegend(0);
  EXPECT_EQ(PixelAt(overlay.RenderSnapshot(), low), White);
}

// A code without a theme group and a file already added add nothing and
// still succeed.
TEST(OverlayThemes, AddThemeOfUnknownCodeOrTwiceAddsNothing) {
  StartLibrary();
  TTempDir dir;
  const auto data = dir.WriteFile("drive.txt", "10 10 -70\n");
  TgeoOverlay overlay;
  EXPECT_EQ(overlay.AddTheme(0x7E000000, data.string().c_str()), 1) << LastErrorText();
  EXPECT_EQ(overlay.AddTheme(TuningType, data.string().c_str()), 1) << LastErrorText();
  EXPECT_EQ(overlay.AddTheme(TuningType, data.string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  EXPECT_EQ(overlay.View().LayerManager().ThemesExtent().Left, 10);
}

// Without an option file, "themedef.ini" in the current folder gives the
// theme fields, read by the theme unit's INI reader.
TEST(OverlayThemes, ThemeDefinitionIniGivesTheFieldsWithoutAnOptionFile) {
  StartLibrary();
  TTempDir dir;
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  dir.WriteFile("themedef.ini",
                "[06000000]\nFieldCode=100663296\nFieldName=Level\nFieldMin=-120\nFieldMax=0\n"
                "Count=1\nValue00=-90\nColor00=255\n");
  CreateGlobalOptions(dir.Path() / "kestoption.dat");
  std::filesystem::current_path(saved);
  TMemoryStream block(GlobalOptions().Option<TdgtThemeFieldsOption>().Data());
  TdgtThemeFields fields;
  fields.LoadFromStream(block);
  CreateGlobalOptions();
  ASSERT_EQ(fields.Count(), 1);
  EXPECT_EQ(fields.Codes(0), 0x06000000u);
  EXPECT_EQ(fields.Fields(0).ProfileCount(), 1);
}
