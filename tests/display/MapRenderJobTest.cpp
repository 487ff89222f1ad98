#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/WinColor.h"
#include "display/LayerFor.h"
#include "display/MapElementLayers.h"
#include "display/MapRenderJob.h"
#include "maps/ElementMaps.h"
#include "projection/CoordSysText.h"

using namespace DigitalMapElements;

namespace {

// The settings drawn in every test: UTM zone 50 north, 200 x 100 pixels of
// 50 m, world (440000, 3425000) at the top left corner of pixel (0, 0).
TMapSettings UtmSettings() {
  TMapSettings Settings;
  Settings.ViewRect = Rectangle2(440000, 3425000, 450000, 3420000);
  Settings.Size = QSize(200, 100);
  Settings.DotsPerInch = 300;
  Settings.CoordSys = CoordSysFromText("EPSG:32650");
  return Settings;
}

// A mast in longitude and latitude. cs2cs EPSG:4326 -> EPSG:32650 puts it at
// (444012.5, 3422487.5): 80.25 pixels right of the view's west edge and
// 50.25 pixels below its north edge, inside pixel (80, 50).
constexpr double MastLongitude = 116.41394023, MastLatitude = 30.93447633;
constexpr int MastColumn = 80, MastRow = 50;

// A park in UTM metres, (440500, 3424500) - (441000, 3424000): its corners
// fall on pixels (10, 10) and (20, 20), and its outline paints both.
const QRect ParkPixels(10, 10, 11, 11);

void LoadElements(TdgtMap& map, const TCoordParams& params, TVectorMapContents contents, const TRect2D& extent) {
  map.SetCoordParams(params);
  map.AllocState();
  map.SetExtent(extent);
  map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(std::move(contents));
}

QColor Colour(uint32_t windowsColour) {
  return QColor(int(windowsColour & 0xFF), int(windowsColour >> 8 & 0xFF), int(windowsColour >> 16 & 0xFF));
}

// The smallest rectangle that holds every pixel of the picture that is not
// white.
QRect Painted(const QImage& picture, const QRect& within) {
  QRect Box;
  for (int Y = within.top(); Y <= within.bottom(); ++Y)
    for (int X = within.left(); X <= within.right(); ++X)
      if (QColor(picture.pixel(X, Y)) != QColor(Qt::white)) Box |= QRect(X, Y, 1, 1);
  return Box;
}

class MapRenderJobTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterElementLayerKinds(); }

  MapRenderJobTest() : Masts(nullptr), Parks(nullptr) {
    TCoordParams LongLat;
    LongLat.CoordType = ctLongLat;
    TVectorMapContents MastElements;
    auto Mast = std::make_unique<TdgtPoint>();
    Mast->Position = {MastLongitude, MastLatitude, 0};
    MastElements.Elements.push_back(std::move(Mast));
    LoadElements(Masts, LongLat, std::move(MastElements),
                 Rectangle2(MastLongitude, MastLatitude, MastLongitude, MastLatitude));

    TVectorMapContents ParkElements;
    auto Park = std::make_unique<TdgtRegion>();
    Park->AddPart({{440500, 3424500, 0}, {441000, 3424500, 0}, {441000, 3424000, 0}, {440500, 3424000, 0}});
    Park->Pen = {int32_t(clBlue), 1, 1};
    Park->Brush = {int32_t(clBlue), int32_t(clWhite), 2};
    Park->HasStyle = true;
    ParkElements.Elements.push_back(std::move(Park));
    LoadElements(Parks, CoordSysFromText("EPSG:32650").Params, std::move(ParkElements),
                 Rectangle2(440500, 3424500, 441000, 3424000));

    MastLayer = LayerFor<TdgtVectorLyr>(Masts);
    ParkLayer = LayerFor<TdgtVectorLyr>(Parks);
  }

  TMapSettings Settings() {
    TMapSettings S = UtmSettings();
    S.Layers = {ParkLayer.get(), MastLayer.get()};
    return S;
  }

  TdgtVectorMap Masts, Parks;
  std::unique_ptr<TdgtVectorLyr> MastLayer, ParkLayer;
};

// 300 dots per inch are 11811.02 dots per metre.
TEST_F(MapRenderJobTest, PictureHasTheSettingsSizeAndResolution) {
  TMapRenderJob Job(Settings());
  const QImage Picture = Job.Render();
  EXPECT_EQ(Picture.size(), QSize(200, 100));
  EXPECT_EQ(Picture.dotsPerMeterX(), 11811);
  EXPECT_EQ(Picture.dotsPerMeterY(), 11811);
  EXPECT_TRUE(Job.Warnings().empty());
}

// The mast is drawn as a box of four by four pixels around its pixel (two
// left and up of it, one right and down), the park fills its pixels, and
// nothing else is painted.
TEST_F(MapRenderJobTest, FeaturesLandWhereTheViewRectanglePutsThem) {
  const QImage Picture = TMapRenderJob(Settings()).Render();
  EXPECT_EQ(Painted(Picture, QRect(40, 30, 80, 40)), QRect(MastColumn - 2, MastRow - 2, 4, 4));
  EXPECT_EQ(QColor(Picture.pixel(MastColumn, MastRow)), QColor(Qt::black));

  EXPECT_EQ(Painted(Picture, QRect(0, 0, 40, 30)), ParkPixels);
  for (const QPoint& Inside : {ParkPixels.topLeft(), ParkPixels.center(), ParkPixels.bottomRight()})
    EXPECT_EQ(QColor(Picture.pixel(Inside)), Colour(clBlue)) << Inside.x() << "," << Inside.y();
  EXPECT_EQ(Painted(Picture, Picture.rect()), ParkPixels | QRect(MastColumn - 2, MastRow - 2, 4, 4));
}

// Without the coordinate system the mast's degrees are taken as metres of the
// view and it is not on the picture.
TEST_F(MapRenderJobTest, MapsAreDrawnInTheSettingsCoordinateSystem) {
  TMapSettings Plain = Settings();
  Plain.CoordSys = TCoordSys{};
  Plain.Layers = {MastLayer.get()};
  EXPECT_TRUE(Painted(TMapRenderJob(Plain).Render(), QRect(0, 0, 200, 100)).isNull());
}

TEST_F(MapRenderJobTest, RenderingAgainGivesTheSamePicture) {
  TMapRenderJob Job(Settings());
  const QImage First = Job.Render();
  EXPECT_EQ(Job.Render(), First);
  EXPECT_EQ(TMapRenderJob(Settings()).Render(), First);
}

// A layer that raises leaves one warning naming it and its reason; the
// layers below and above it are drawn all the same.
TEST_F(MapRenderJobTest, LayerThatFailsLeavesAWarningAndTheOthersDraw) {
  TdgtVectorMap Empty(nullptr);
  auto Broken = LayerFor<TdgtVectorLyr>(Empty);
  Broken->SetCaption("roads");
  Broken->OnDraw = [](TdgtViewPort&, TdgtLayerAbstract&) { throw std::runtime_error("file gone"); };
  TMapSettings WithBroken = Settings();
  WithBroken.Layers = {ParkLayer.get(), Broken.get(), MastLayer.get()};
  TMapRenderJob Job(WithBroken);

  const QImage Picture = Job.Render();
  EXPECT_EQ(Picture, TMapRenderJob(Settings()).Render());
  ASSERT_EQ(Job.Warnings().size(), 1u);
  EXPECT_NE(Job.Warnings()[0].find("roads"), std::string::npos) << Job.Warnings()[0];
  EXPECT_NE(Job.Warnings()[0].find("file gone"), std::string::npos) << Job.Warnings()[0];

  // The warnings are those of the last render: once the layer draws, none.
  Broken->OnDraw = nullptr;
  Job.Render();
  EXPECT_TRUE(Job.Warnings().empty());
}

}  // namespace
