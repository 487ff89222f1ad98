#include "display/MapRasterLayer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <memory>

#include "display/RendererAfterChange.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "maps/RasterMap.h"
#include "projection/CoordSysText.h"
#include "projection/Projection.h"

namespace {

using TBytes = std::array<int, 3>;  // blue, green, red as stored
constexpr TBytes White{255, 255, 255};

// A 2 x 2 picture over (0, 20) - (20, 0), seen at one unit per pixel: picture
// pixel (x, y) covers device pixels 10x ... 10x + 9, 280 + 10y ... 289 + 10y.
class MapRasterLayerTest : public ::testing::Test {
protected:
  MapRasterLayerTest() : Map(nullptr) {
    Map.AllocState();
    Map.SetExtent(Rectangle2(0, 20, 20, 0));
    View.ZoomToRect(Rectangle2(0, 300, 400, 0));
    View.ClearDrawBuffer();
  }
  void Show(const QImage& picture) { Map.ContentsCell()->Contents = std::make_unique<TRasterImageContents>(picture); }
  std::unique_ptr<TdgtRasterLyr> Layer() {
    auto Layer = std::make_unique<TdgtRasterLyr>(&Map);
    Layer->SetVisible(true);
    return Layer;
  }
  TBytes Pixel(int x, int y) {
    const uchar* P = View.DrawBuffer().constScanLine(280 + 10 * y + 5) + (10 * x + 5) * 3;
    return {P[0], P[1], P[2]};
  }

  TdgtRasterMap Map;
  TdgtViewPort View;
};

TEST_F(MapRasterLayerTest, TheRegistryMakesItForRasterMapsWithTheMapsExtent) {
  RegisterRasterLayerKind();
  ASSERT_EQ(TzirORIDataBase::LayerClassByCode(0x405), &TdgtRasterLyr::StaticClass());
  auto Object = TzirORIDataBase::CreateMapLayer(Map);
  auto* Made = dynamic_cast<TdgtRasterLyr*>(Object.get());
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->Owner(), &Map);
  EXPECT_EQ(Made->LayerCode(), 0x405);
  EXPECT_EQ(Made->LayerDrawOrder(), 4);
  EXPECT_EQ(Made->LayerTypeName(), "Raster");
  Made->ComputeExtent();
  EXPECT_TRUE(IsSameRectangle(Made->Extent(), Rectangle2(0, 20, 20, 0), 0));
}

TEST_F(MapRasterLayerTest, PalettePicturesAndTrueColourPicturesAreResampledNearest) {
  QImage Indexed(2, 2, QImage::Format_Indexed8);
  Indexed.setColorTable({qRgb(0x11, 0x22, 0x33), qRgb(0xAA, 0xBB, 0xCC)});
  Indexed.fill(0);
  Indexed.setPixel(1, 1, 1);
  QImage True(2, 2, QImage::Format_RGB888);
  True.fill(qRgb(0x11, 0x22, 0x33));
  True.setPixel(1, 1, qRgb(0xAA, 0xBB, 0xCC));
  for (const QImage& Picture : {Indexed, True, True.convertToFormat(QImage::Format_RGB32)}) {
    View.ClearDrawBuffer();
    Show(Picture);
    Layer()->Draw(View);
    EXPECT_EQ(Pixel(0, 0), (TBytes{0x33, 0x22, 0x11})) << Picture.format();
    EXPECT_EQ(Pixel(1, 0), (TBytes{0x33, 0x22, 0x11}));
    EXPECT_EQ(Pixel(1, 1), (TBytes{0xCC, 0xBB, 0xAA})) << Picture.format();
    EXPECT_EQ(Pixel(2, 1), White);   // right of the picture
    EXPECT_EQ(Pixel(0, -1), White);  // above it
  }
}

TEST_F(MapRasterLayerTest, ZoomedOutAHugePictureIsReadOnlyAtThePixelsOnView) {
  // 4000 x 4000 picture pixels over 20 x 20 units: one device pixel spans 200.
  QImage Picture(4000, 4000, QImage::Format_Indexed8);
  Picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
  Picture.fill(0);
  Picture.setPixel(100, 100, 1);  // under the centre of device pixel (0, 280)
  Show(Picture);
  Layer()->Draw(View);
  const uchar* P = View.DrawBuffer().constScanLine(280);
  EXPECT_EQ((TBytes{P[0], P[1], P[2]}), (TBytes{0, 0, 255}));
  EXPECT_EQ((TBytes{P[3], P[4], P[5]}), (TBytes{0, 0, 0}));
}

TEST_F(MapRasterLayerTest, AMapWithoutAPictureDrawsNothingAndBlendingMixes) {
  auto Shown = Layer();
  Shown->Draw(View);  // the picture failed to load: no contents
  EXPECT_EQ(Pixel(0, 0), White);

  QImage Picture(2, 2, QImage::Format_RGB888);
  Picture.fill(qRgb(0, 0, 0));
  Show(Picture);
  Shown->SetUseAlpha(true);
  Shown->SetAlpha(128);
  Shown->Draw(View);
  EXPECT_EQ(Pixel(0, 0), (TBytes{126, 126, 126}));  // (255 x 127 + 0 x 128) >> 8
}

// A renderer draws the picture the map held and the blending the layer had
// when it was made, after the layer's blending changed and the layer, the
// map and its picture went; a hidden layer makes none.
TEST_F(MapRasterLayerTest, ARendererDrawsWhatTheLayerShowedWhenItWasMade) {
  auto Shown = std::make_unique<TdgtRasterMap>(nullptr);
  Shown->AllocState();
  Shown->SetExtent(Rectangle2(0, 20, 20, 0));
  QImage Picture(2, 2, QImage::Format_Indexed8);
  Picture.setColorTable({qRgb(0x11, 0x22, 0x33), qRgb(0xAA, 0xBB, 0xCC)});
  Picture.fill(1);
  Shown->ContentsCell()->Contents = std::make_unique<TRasterImageContents>(Picture);
  Picture = QImage();  // the map's contents hold the only copy
  const TRendererPictures Pictures = RenderAfterChange<TdgtRasterLyr>(
      View, std::make_unique<TdgtRasterLyr>(Shown.get()),
      [](TdgtRasterLyr& changed) {
        changed.SetUseAlpha(true);
        changed.SetAlpha(128);
      },
      [&] {
        Shown->DoClose();
        Shown.reset();
      });
  ExpectRendererKeptWhatWasShown(Pictures, "raster");
}

}  // namespace

// A picture placed in longitude/latitude (2 x 2 pixels over 3.00..3.04 E,
// 0.00..0.04 N) shown in a UTM 31 north view: each picture pixel's centre
// (by cs2cs) shows its colour.
TEST_F(MapRasterLayerTest, APictureOfAnotherSystemLandsWherePROJPutsIt) {
  Map.SetCoordParams(CoordSysFromText("EPSG:4326").Params);
  Map.SetExtent(Rectangle2(3, 0.04, 3.04, 0));
  QImage Picture(2, 2, QImage::Format_RGB32);
  const QRgb Colours[2][2] = {{qRgb(0xFF, 0, 0), qRgb(0, 0xFF, 0)}, {qRgb(0, 0, 0xFF), qRgb(0x80, 0x80, 0)}};
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 2; ++X) Picture.setPixel(X, Y, Colours[Y][X]);
  Show(Picture);
  View.Projection().SetCoordSys(CoordSysFromText("EPSG:32631"));
  View.ZoomToRect(Rectangle2(499000, 5000, 507000, -1000));  // 20 m a pixel
  View.ClearDrawBuffer();
  auto Drawn = Layer();
  Drawn->SetViewport(&View);
  Drawn->Draw(View);
  const auto At = [&](double x, double y) {
    const QPoint P = View.WorldToDevice(x, y);
    const uchar* Pixel = View.DrawBuffer().constScanLine(P.y()) + P.x() * 3;
    return TBytes{Pixel[0], Pixel[1], Pixel[2]};
  };
  const auto Stored = [](QRgb c) { return TBytes{qBlue(c), qGreen(c), qRed(c)}; };
  EXPECT_EQ(At(501112.749, 3315.901), Stored(Colours[0][0]));
  EXPECT_EQ(At(503338.249, 3315.902), Stored(Colours[0][1]));
  EXPECT_EQ(At(501112.750, 1105.300), Stored(Colours[1][0]));
  EXPECT_EQ(At(503338.249, 1105.301), Stored(Colours[1][1]));
  EXPECT_EQ(At(499500, 2000), White);
  EXPECT_EQ(At(504700, 2000), White);
}
