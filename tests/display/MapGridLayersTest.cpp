#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteStream.h"
#include "display/GridRasterizer.h"
#include "display/HeightShading.h"
#include "display/LayerFor.h"
#include "display/MapGridLayers.h"
#include "display/MapView.h"
#include "display/RendererAfterChange.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "maps/GridFile.h"
#include "maps/GridMaps.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "projection/CoordSysText.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"
#include "support/TempDir.h"

namespace {

using TBytes = std::array<int, 3>;  // blue, green, red as stored
constexpr TBytes White{255, 255, 255};

// The bytes a colour value (red in its low byte) is stored as.
TBytes Stored(uint32_t colour) { return {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)}; }

// Gives `Map` a loaded grid of Columns x Rows cells of CellSize units whose
// top left corner is (0, Rows x CellSize); only the first RowsRead rows hold
// values.
void LoadGrid(TdgtGridMap& map, int32_t columns, int32_t rows, int32_t cellSize, const std::vector<int16_t>& values,
              int32_t rowsRead = -1) {
  if (rowsRead < 0) rowsRead = rows;
  if (!map.ContentsCell()) map.AllocState();
  map.SetExtent(Rectangle2(0, double(rows) * cellSize, double(columns) * cellSize, 0));
  map.SetDescription(std::to_string(cellSize));
  map.AfterIndexLine();
  auto Cells = std::make_unique<int16_t[]>(values.size());
  std::copy(values.begin(), values.end(), Cells.get());
  map.ContentsCell()->Contents =
      std::make_unique<TGridContents>(std::make_shared<TGrid>(columns, rows, rowsRead, std::move(Cells)));
}

// Gives `Map` a loaded grid of 4 x 4 cells over Extent (in degrees, cells of
// CellSize) holding 10, 20, ... 160 row by row, coloured black to white.
void LoadDegreeGrid(TdgtHeightMap& map, const TRect2D& extent, const char* cellSize) {
  map.HeightColors = {{0, 0x000000}, {160, 0xFFFFFF}};
  if (!map.ContentsCell()) map.AllocState();
  map.SetExtent(extent);
  map.SetDescription(cellSize);
  map.AfterIndexLine();
  auto Cells = std::make_unique<int16_t[]>(16);
  for (int16_t K = 0; K < 16; ++K) Cells[K] = int16_t(10 * (K + 1));
  map.ContentsCell()->Contents = std::make_unique<TGridContents>(std::make_shared<TGrid>(4, 4, 4, std::move(Cells)));
}

// The stored bytes of the view's pixel at a world point.
TBytes PixelAt(TdgtViewPort& view, double x, double y) {
  const QPoint P = view.WorldToDevice(x, y);
  const uchar* Pixel = view.DrawBuffer().constScanLine(P.y()) + P.x() * 3;
  return TBytes{Pixel[0], Pixel[1], Pixel[2]};
}

// A 3 x 2 grid of 10-unit cells over (0, 20) - (30, 0), viewed at one unit
// per pixel: cell (c, r) covers pixels 10c ... 10c + 9, 280 + 10r ... 289 + 10r.
class MapGridLayersTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterGridLayerKinds(); }
  MapGridLayersTest() {
    View.ZoomToRect(Rectangle2(0, 300, 400, 0));
    View.ClearDrawBuffer();
  }
  TBytes Cell(int c, int r) {
    const uchar* P = View.DrawBuffer().constScanLine(285 + 10 * r) + (c * 10 + 5) * 3;
    return {P[0], P[1], P[2]};
  }

  TdgtViewPort View;
};

TEST_F(MapGridLayersTest, TheRegistryMakesEachKindsLayerWithTheMapsExtent) {
  TdgtHeightMap Height(nullptr);
  TdgtClutterMap Clutter(nullptr);
  TdgtBuildingMap Building(nullptr);
  LoadGrid(Height, 3, 2, 10, {0, 0, 0, 0, 0, 0});
  LoadGrid(Clutter, 2, 2, 5, {0, 0, 0, 0});
  LoadGrid(Building, 1, 4, 25, {0, 0, 0, 0});
  const struct {
    TdgtMap* Map;
    int32_t Code, DrawOrder;
    const char* TypeName;
  } Cases[] = {{&Height, 0x401, 0, "Height"}, {&Clutter, 0x402, 3, "Clutter"}, {&Building, 0x403, 1, "Building"}};
  for (const auto& Case : Cases) {
    const TLayerClass* Registered = TzirORIDataBase::LayerClassByCode(Case.Code);
    ASSERT_NE(Registered, nullptr) << Case.TypeName;
    // Run in one process with the layer manager tests, their stand-in holds 0x401.
    if (Registered != &TdgtHeightLyr::StaticClass() && Registered != &TdgtClutterLyr::StaticClass() &&
        Registered != &TdgtBuildingLyr::StaticClass())
      GTEST_SKIP() << Registered->ClassName() << " registered first under " << Case.Code;
    auto Object = TzirORIDataBase::CreateMapLayer(*Case.Map);
    auto* Layer = dynamic_cast<TdgtGridLayer*>(Object.get());
    ASSERT_NE(Layer, nullptr) << Case.TypeName;
    EXPECT_EQ(Layer->Owner(), Case.Map);
    EXPECT_EQ(Layer->LayerType(), Case.Code);
    EXPECT_EQ(Layer->LayerCode(), Case.Code);
    EXPECT_EQ(Layer->LayerDrawOrder(), Case.DrawOrder);
    EXPECT_EQ(Layer->LayerTypeName(), Case.TypeName);
    EXPECT_EQ(TzirORIDataBase::MapLayerDrawOrder(*Case.Map), Case.DrawOrder);
    Layer->ComputeExtent();
    EXPECT_TRUE(IsSameRectangle(Layer->Extent(), Case.Map->Extent(), 0)) << Case.TypeName;
  }
  TdgtHeightLyr Orphan(nullptr);
  Orphan.ComputeExtent();
  EXPECT_TRUE(IsSameRectangle(Orphan.Extent(), EmptyRect2D, 0));
}

TEST_F(MapGridLayersTest, NormalHeightsPaintSeaLevelVoidAndElevationColours) {
  TdgtHeightMap Map(nullptr);
  Map.HeightColors = {{15, 0xBBED89}, {40, 0xDCF5C2}};
  LoadGrid(Map, 3, 2, 10, {0, 20, -9999, 15, 40, 3000});
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0x8787D3));  // sea level
  // 20 is a fifth of the way from 15 to 40: red 0x89 + 57/5, green 0xED + 8/5,
  // blue 0xBB + 33/5, truncated.
  EXPECT_EQ(Cell(1, 0), Stored(0xC1EE94));
  EXPECT_EQ(Cell(2, 0), Stored(0xFF0000));  // void height
  EXPECT_EQ(Cell(0, 1), Stored(0xBBED89));
  EXPECT_EQ(Cell(1, 1), Stored(0xDCF5C2));
  EXPECT_EQ(Cell(2, 1), Stored(0xDCF5C2));  // above the last step
  EXPECT_EQ(Layer->ElevationColor(-20000), 0xBBED89u);

  // Heights at and below -10000 keep the first step's colour even when a
  // lower step exists.
  Layer->SetHeightColors({{-20000, 0x000000}, {0, 0xFFFFFF}});
  EXPECT_EQ(Layer->ElevationColor(-10000), 0x000000u);
  EXPECT_EQ(Layer->ElevationColor(-5000), 0xBFBFBFu);  // three quarters of the way up
}

TEST_F(MapGridLayersTest, StepModeColoursSpreadTheProductOverTheChannels) {
  const struct {
    uint8_t ColorStep;
    int32_t Value;
    uint32_t Begin, Expected;
  } Cases[] = {
      {128, 0x10000, 0, 0x000080},  // product bit 23: red bit 7
      {64, 0x10000, 0, 0x008000},   // bit 22: green bit 7
      {32, 0x10000, 0, 0x800000},   // bit 21: blue bit 7
      {16, 0x10000, 0, 0x000040},   // bit 20: red bit 6
      {1, 1, 0, 0x010000},          // bit 0: blue bit 0
      {1, -1, 0x008000, 0xFF7FFF},  // all 24 bits, added modulo 256 per channel
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(HeightStepModeColor(Case.ColorStep, Case.Begin, Case.Value), Case.Expected)
        << int(Case.ColorStep) << " x " << Case.Value;

  TdgtHeightMap Map(nullptr);
  Map.DrawMode = TdgtHeightMap::dmStep;
  Map.StepWaterColor = 0x123456;
  LoadGrid(Map, 3, 2, 10, {0, 1, 0, 0, 0, 0});
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0x123456));  // water
  EXPECT_EQ(Cell(1, 0), Stored(0x028000));  // 8 x 1 on the default begin colour 0x008000
  // Colours made for the old settings are not drawn again.
  Layer->ColorStep = 1;
  Layer->Draw(View);
  EXPECT_EQ(Cell(1, 0), Stored(0x018000));
}

TEST_F(MapGridLayersTest, AlphaModeRampsFromWhiteOverTheGridsHeights) {
  TdgtHeightMap Map(nullptr);
  Map.DrawMode = TdgtHeightMap::dmAlpha;
  Map.AlphaBeginColor = 0x008000;
  Map.AlphaWaterColor = 0x123456;
  LoadGrid(Map, 3, 2, 10, {0, -9999, 100, 101, 356, 0});
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0x123456));  // water
  EXPECT_EQ(Cell(1, 0), Stored(0));         // void
  EXPECT_EQ(Cell(2, 0), Stored(0xFFFFFF));  // the lowest height, k = 0
  // k = 1: each channel 254 + truncate(C / 256).
  EXPECT_EQ(Cell(0, 1), Stored(0xFEFEFE));
  // k = 256: -1 + C, modulo 256: red 255, green 0x7F, blue 255.
  EXPECT_EQ(Cell(1, 1), Stored(0xFF7FFF));

  // A reopened map brings a new grid, and with it a new lowest height.
  LoadGrid(Map, 3, 2, 10, {99, 0, 0, 0, 0, 0});
  View.ClearDrawBuffer();
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0xFFFFFF));
}

TEST_F(MapGridLayersTest, ShadingDarkensTheNormalColoursByTheLightOnEachSlope) {
  // Heights rise 10 per 10-unit cell eastward: 45-degree slopes facing west.
  TdgtHeightMap Map(nullptr);
  Map.DrawMode = TdgtHeightMap::dmShading;
  Map.HeightColors = {{1, 0x808080}, {100, 0x808080}};
  LoadGrid(Map, 3, 2, 10, {0, 10, 20, 0, 10, 20});
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  // The default sun (azimuth 315, altitude 45): 255 (0.5 + 0.5 cos 45).
  EXPECT_EQ(Cell(1, 1), Stored(ShadedColour(0x808080, 217.66, 1)));
  EXPECT_EQ(Cell(0, 0), Stored(ShadedColour(0x8787D3, 217.66, 1)));  // sea level keeps its colour

  // A sun in the south (azimuth 180) lights the same faces at 255 (0.5 + 0.5 cos 90).
  PutLE<int16_t>(&Layer->ReliefShade[8], 180);
  View.ClearDrawBuffer();
  Layer->Draw(View);
  EXPECT_EQ(Cell(2, 0), Stored(0x404040));

  // A narrower view keeps its buffer; what lies beyond its clip box is not drawn.
  View.SetWidth(20);
  View.ClearDrawBuffer();
  Layer->Draw(View);
  EXPECT_EQ(Cell(1, 0), Stored(0x404040));
  EXPECT_EQ(Cell(2, 0), White);
}

TEST_F(MapGridLayersTest, ContoursAreLinesInTheElevationColourOfTheirHeight) {
  // Cell centres at x = 5, 15, 25 hold 5, 15, 25: contour 10 lies at x = 10,
  // 20 at x = 20, each from the top row's centre (y 15) to the bottom's (y 5).
  TdgtHeightMap Map(nullptr);
  Map.DrawMode = TdgtHeightMap::dmContour;
  Map.HeightColors = {{0, 0x0000FF}, {20, 0x00FF00}};
  Map.ContourColors = {{20, 0x123456}};
  LoadGrid(Map, 3, 2, 10, {5, 15, 25, 5, 15, 25});
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  const auto At = [&](int x, int y) {
    const uchar* P = View.DrawBuffer().constScanLine(y) + x * 3;
    return TBytes{P[0], P[1], P[2]};
  };
  EXPECT_EQ(At(20, 290), Stored(0x00FF00));
  EXPECT_EQ(At(10, 290), White);  // not in the list
  EXPECT_EQ(At(15, 290), White);  // cells are not filled

  // An empty list traces every 10 m over the grid's heights.
  Layer->ContourColors.clear();
  View.ClearDrawBuffer();
  Layer->Draw(View);
  EXPECT_EQ(At(10, 290), Stored(0x007F80));  // halfway from red to green, truncated
  EXPECT_EQ(At(20, 290), Stored(0x00FF00));
}

// A height grid in degrees: 4 x 4 cells of a quarter degree over 12..13 E,
// 46..47 N. Each cell's centre shows its own height; beyond the degree the
// background stays.
TEST_F(MapGridLayersTest, AGridInDegreesDrawsEveryCellInPlace) {
  TdgtHeightMap Map(nullptr);
  LoadDegreeGrid(Map, Rectangle2(12, 47, 13, 46), "0.25");
  ASSERT_EQ(Map.ColumnCount(), 4);
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  View.ZoomToRect(Rectangle2(11.5, 47.5, 13.5, 45.5));
  View.ClearDrawBuffer();
  Layer->Draw(View);
  const auto At = [&](double x, double y) { return PixelAt(View, x, y); };
  for (int R = 0; R < 4; ++R)
    for (int C = 0; C < 4; ++C)
      EXPECT_EQ(At(12.125 + 0.25 * C, 46.875 - 0.25 * R), Stored(Layer->ElevationColor(10 * (R * 4 + C + 1))))
          << C << "," << R;
  EXPECT_EQ(At(11.75, 46.5), White);
  EXPECT_EQ(At(12.5, 47.25), White);
}

// The same kind of grid in longitude/latitude (4 x 4 cells of 0.01 degree
// over 3.00..3.04 E, 0.00..0.04 N) shown in a UTM 31 north view: each cell
// lands where PROJ puts it (cell centres by cs2cs), whatever the draw mode.
TEST_F(MapGridLayersTest, AGridOfAnotherSystemLandsWherePROJPutsIt) {
  TdgtHeightMap Map(nullptr);
  Map.AllocState();
  Map.SetCoordParams(CoordSysFromText("EPSG:4326").Params);
  LoadDegreeGrid(Map, Rectangle2(3, 0.04, 3.04, 0), "0.01");
  ASSERT_EQ(Map.ColumnCount(), 4);
  auto Layer = LayerFor<TdgtHeightLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  View.Projection().SetCoordSys(CoordSysFromText("EPSG:32631"));
  View.ZoomToRect(Rectangle2(499000, 5000, 507000, -1000));  // 20 m a pixel
  Layer->SetViewport(&View);
  Layer->ComputeExtent();
  EXPECT_NEAR(Layer->Extent().Left, 500000, 0.01);
  EXPECT_NEAR(Layer->Extent().Top, 4421.203, 0.01);
  EXPECT_NEAR(Layer->Extent().Right, 504450.998, 0.01);
  const auto At = [&](double x, double y) { return PixelAt(View, x, y); };
  const struct {
    int Column, Row;
    double Easting, Northing;
  } Centres[] = {{0, 0, 500556.375, 3868.552},
                 {3, 0, 503894.623, 3868.552},
                 {0, 3, 500556.375, 552.650},
                 {3, 3, 503894.624, 552.650}};
  for (const uint8_t Mode : {TdgtHeightMap::dmNormal, TdgtHeightMap::dmShading}) {
    SCOPED_TRACE(int(Mode));
    Layer->DrawMode = Mode;
    View.ClearDrawBuffer();
    Layer->Draw(View);
    for (const auto& C : Centres) {
      const int32_t Height = 10 * (C.Row * 4 + C.Column + 1);
      if (Mode == TdgtHeightMap::dmNormal)
        EXPECT_EQ(At(C.Easting, C.Northing), Stored(Layer->ElevationColor(Height))) << C.Column << "," << C.Row;
      else
        EXPECT_NE(At(C.Easting, C.Northing), White) << C.Column << "," << C.Row;
    }
    EXPECT_EQ(At(499500, 2000), White) << "west of the grid";
    EXPECT_EQ(At(502000, 4700), White) << "north of the grid";
    EXPECT_EQ(At(504700, 2000), White) << "east of the grid";
  }
}

// A long/lat grid of 200 x 200 cells of 0.0005 degree (about 55 m) drawn in
// a UTM 31 north view at 250 m a pixel, four and a half cells a pixel, as
// when a large grid is seen whole: the drawing reads a thinned grid, yet
// each pixel shows a cell within half a pixel of its centre's place, and
// the grid's edge stays where it is.
TEST_F(MapGridLayersTest, AGridSeenFromAfarShowsCellsWithinHalfAPixel) {
  constexpr int Side = 200;
  constexpr double CellDegrees = 0.0005, Metres = 250;
  const TCoordSys LongLat = CoordSysFromText("EPSG:4326"), Utm = CoordSysFromText("EPSG:32631");
  View.Projection().SetCoordSys(Utm);
  View.ZoomToRect(Rectangle2(490000, 20000, 490000 + 400 * Metres, 20000 - 300 * Metres));
  ASSERT_DOUBLE_EQ(View.Scale(), Metres);
  View.ClearDrawBuffer();
  auto Cells = std::make_unique<int16_t[]>(Side * Side);
  for (int K = 0; K < Side * Side; ++K) Cells[K] = int16_t(K - 20000);
  const TGrid Values(Side, Side, Side, std::move(Cells));
  const TGridGeometry Geometry{3.0, Side * CellDegrees, CellDegrees, Side, Side};
  const TCoordTransform Transform(LongLat, Utm);
  RasterizeGridPlaced(
      View, Transform, Values,
      [](int32_t value, uint32_t& colour) {
        colour = uint32_t(value + 20000);
        return true;
      },
      Geometry, 255, false, View.DrawBuffer());

  // Half a pixel in cells, less the little the lattice may add.
  const double Allowed = 0.5 * Metres / (CellDegrees * 111320) + 0.05;
  int Coloured = 0;
  for (int Y = 0; Y < 300; ++Y)
    for (int X = 0; X < 400; ++X) {
      TPoint2D Place;
      ASSERT_TRUE(Transform.Inverse(View.DeviceToWorld(X + 0.5, Y + 0.5), Place));
      const double Column = (Place.X - 3.0) / CellDegrees, Row = (Side * CellDegrees - Place.Y) / CellDegrees;
      const uchar* Pixel = View.DrawBuffer().constScanLine(Y) + X * 3;
      const TBytes Bytes{Pixel[0], Pixel[1], Pixel[2]};
      const double FromEdge = std::min({Column, Side - Column, Row, Side - Row});
      if (std::abs(FromEdge) < 0.1) continue;  // the lattice's error may fall either way
      if (FromEdge < 0) {
        EXPECT_EQ(Bytes, White) << X << "," << Y;
        continue;
      }
      ASSERT_NE(Bytes, White) << X << "," << Y;
      const int Value = Bytes[2] | Bytes[1] << 8 | Bytes[0] << 16;
      EXPECT_NEAR(Value % Side + 0.5, Column, Allowed) << X << "," << Y;
      EXPECT_NEAR(Value / Side + 0.5, Row, Allowed) << X << "," << Y;
      ++Coloured;
    }
  EXPECT_GT(Coloured, 1500) << "about 44 x 44 pixels show the grid";
}

TEST_F(MapGridLayersTest, BuildingUpperBoundsBelongToTheNextClass) {
  TdgtBuildingMap Map(nullptr);
  Map.BuildColors = {{0, 10, 0x0000FF}, {10, 20, 0x00FF00}};
  LoadGrid(Map, 3, 2, 10, {9, 10, 20, 0, -9999, 19});
  auto Layer = LayerFor<TdgtBuildingLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0x0000FF));
  EXPECT_EQ(Cell(1, 0), Stored(0x00FF00));  // 10 is the first class's upper bound
  EXPECT_EQ(Cell(2, 0), Stored(0));         // no class holds 20: colour 0
  EXPECT_EQ(Cell(0, 1), White);             // no building
  EXPECT_EQ(Cell(1, 1), White);             // void
  EXPECT_EQ(Cell(2, 1), Stored(0x00FF00));
}

// A view keeps the building classes the options had when it was made, and
// its layers colour by them; a layer outside any view keeps its map's own.
TEST_F(MapGridLayersTest, EachViewColoursBuildingsByTheClassesItWasMadeWith) {
  TdgtBuildingMap Map(nullptr);  // outlives the views that show it
  Map.BuildColors = {{0, 100, 0x0000FF}};
  LoadGrid(Map, 3, 2, 10, {30, 60, 0, 0, 0, 0});
  TTempDir Dir;
  RegisterOptionKinds();
  CreateGlobalOptions(Dir.Path() / "kestoption.dat");
  GlobalOptions().Option<TdgtBuildColorOption>().SetData({{5, 50, 0xABCDEF}});
  TMapView First;
  GlobalOptions().Option<TdgtBuildColorOption>().SetData({{5, 50, 0x123456}});
  TMapView Second;
  FreeGlobalOptions();

  auto Alone = LayerFor<TdgtBuildingLyr>(Map);
  Alone->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0x0000FF));
  // The first cell's middle, in the view's picture.
  auto FirstCell = [&](TMapView& shown) {
    const QImage Picture = shown.RenderPicture();
    const QColor C = Picture.pixelColor(shown.Viewport().WorldToDevice(5, 15));
    return uint32_t(C.blue() << 16 | C.green() << 8 | C.red());
  };
  TCoordSys MapSystem;
  MapSystem.Params = Map.CoordBlock().Params;
  for (TMapView* Shown : {&First, &Second}) {
    Shown->Viewport().Projection().SetCoordSys(MapSystem);
    Shown->LayerManager().AddLayer(LayerFor<TdgtBuildingLyr>(Map));
    Shown->ZoomToRect(Rectangle2(0, 20, 30, 0));
  }
  EXPECT_EQ(FirstCell(First), 0xABCDEFu);
  EXPECT_EQ(FirstCell(Second), 0x123456u);
  First.LayerManager().SetBuildColors({{5, 50, 0x00FF00}});  // layers on view take new classes
  EXPECT_EQ(FirstCell(First), 0x00FF00u);
  EXPECT_EQ(FirstCell(Second), 0x123456u);
}

TEST_F(MapGridLayersTest, ClutterCodesWithoutAVisibleColourLeaveTheBackground) {
  TdgtClutterMap Map(nullptr);
  LoadGrid(Map, 3, 2, 10, {0, 1, 2, 3, 4, -1});
  auto Layer = LayerFor<TdgtClutterLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->SetClasses({{1, 0x336699}, {2, 0x00FF00, true}, {3, TdgtClutterLyr::NoClassColor}});
  Layer->Draw(View);
  EXPECT_EQ(Cell(1, 0), Stored(0x336699));
  for (auto [C, R] : {std::pair{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}})
    EXPECT_EQ(Cell(C, R), White) << C << ", " << R;  // 0, hidden, no colour, above the largest, negative

  // Blended: each byte becomes (old x (255 - Alpha) + new x Alpha) >> 8.
  View.ClearDrawBuffer();
  Layer->SetUseAlpha(true);
  Layer->SetAlpha(128);
  Layer->Draw(View);
  EXPECT_EQ(Cell(1, 0),
            (TBytes{(255 * 127 + 0x33 * 128) >> 8, (255 * 127 + 0x66 * 128) >> 8, (255 * 127 + 0x99 * 128) >> 8}));
}

TEST_F(MapGridLayersTest, LayersSeeTheMapsGridOpenAndClosedAndUnreadRows) {
  TdgtBuildingMap Map(nullptr);
  Map.BuildColors = {{0, 100, 0x0000FF}};
  LoadGrid(Map, 3, 2, 10, {5, 5, 5}, 1);  // the second row was not read
  auto Layer = LayerFor<TdgtBuildingLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), Stored(0x0000FF));
  EXPECT_EQ(Cell(0, 1), White);

  View.ClearDrawBuffer();
  Map.ContentsCell()->Contents.reset();  // what closing the map does
  Layer->Draw(View);
  EXPECT_EQ(Cell(0, 0), White);
}

// A renderer draws the grid and the colours its layer showed when it was
// made, after the layer's colours changed and the layer, the map and the
// map's grid went; a hidden layer makes none.
TEST_F(MapGridLayersTest, ARendererDrawsWhatTheLayerShowedWhenItWasMade) {
  std::unique_ptr<TdgtGridMap> Map;
  const auto CloseAndFree = [&] {
    Map->DoClose();
    Map.reset();
  };
  const auto NewHeightColours = [](TdgtGridLayer& layer) {
    auto& Heights = dynamic_cast<TdgtHeightLyr&>(layer);
    Heights.SetHeightColors({{0, 0xFF0000}, {100, 0x00FF00}});
    Heights.StepBeginColor = 0x00FF00;
    Heights.AlphaBeginColor = 0xFF00FF;
  };
  for (const uint8_t Mode : {TdgtHeightMap::dmNormal, TdgtHeightMap::dmStep, TdgtHeightMap::dmAlpha,
                             TdgtHeightMap::dmShading, TdgtHeightMap::dmContour}) {
    auto Heights = std::make_unique<TdgtHeightMap>(nullptr);
    Heights->DrawMode = Mode;
    Heights->HeightColors = {{0, 0x000000}, {100, 0xFFFFFF}};
    LoadGrid(*Heights, 3, 2, 10, {5, 20, 40, 15, 60, 90});
    Map = std::move(Heights);
    ExpectRendererKeptWhatWasShown(
        RenderAfterChange<TdgtGridLayer>(View, LayerFor<TdgtHeightLyr>(*Map), NewHeightColours, CloseAndFree),
        "height mode " + std::to_string(Mode));
  }

  Map = std::make_unique<TdgtClutterMap>(nullptr);
  LoadGrid(*Map, 3, 2, 10, {1, 2, 1, 2, 1, 2});
  std::unique_ptr<TdgtClutterLyr> Clutter = LayerFor<TdgtClutterLyr>(*Map);
  Clutter->SetClasses({{1, 0x336699}, {2, 0x00FF00}});
  ExpectRendererKeptWhatWasShown(RenderAfterChange<TdgtGridLayer>(
                                     View, std::move(Clutter),
                                     [](TdgtGridLayer& layer) {
                                       dynamic_cast<TdgtClutterLyr&>(layer).SetClasses({{1, 0xFF0000}});
                                     },
                                     CloseAndFree),
                                 "clutter");

  Map = std::make_unique<TdgtBuildingMap>(nullptr);
  LoadGrid(*Map, 3, 2, 10, {5, 15, 5, 15, 5, 15});
  std::unique_ptr<TdgtBuildingLyr> Buildings = LayerFor<TdgtBuildingLyr>(*Map);
  Buildings->BuildColors = {{0, 10, 0x0000FF}, {10, 20, 0x00FF00}};
  ExpectRendererKeptWhatWasShown(RenderAfterChange<TdgtGridLayer>(
                                     View, std::move(Buildings),
                                     [](TdgtGridLayer& layer) {
                                       dynamic_cast<TdgtBuildingLyr&>(layer).BuildColors = {{0, 20, 0xFF0000}};
                                     },
                                     CloseAndFree),
                                 "buildings");

  // A grid in longitude/latitude seen in a UTM view: the renderer keeps the
  // transformation between them.
  auto Degrees = std::make_unique<TdgtHeightMap>(nullptr);
  Degrees->AllocState();
  Degrees->SetCoordParams(CoordSysFromText("EPSG:4326").Params);
  LoadDegreeGrid(*Degrees, Rectangle2(3, 0.04, 3.04, 0), "0.01");
  Map = std::move(Degrees);
  View.Projection().SetCoordSys(CoordSysFromText("EPSG:32631"));
  View.ZoomToRect(Rectangle2(499000, 5000, 507000, -1000));
  ExpectRendererKeptWhatWasShown(
      RenderAfterChange<TdgtGridLayer>(View, LayerFor<TdgtHeightLyr>(*Map), NewHeightColours, CloseAndFree),
      "heights of another system");
}

TEST_F(MapGridLayersTest, AZoomedOutHugeGridIsSampledOnePixelPerCell) {
  // 1000 x 1000 one-unit cells; left half 5, right half 50.
  std::vector<int16_t> Values(1000 * 1000);
  for (int R = 0; R < 1000; ++R)
    for (int C = 0; C < 1000; ++C) Values[size_t(R * 1000 + C)] = C < 500 ? 5 : 50;
  TdgtBuildingMap Map(nullptr);
  Map.BuildColors = {{0, 10, 0x0000FF}, {10, 100, 0x00FF00}};
  LoadGrid(Map, 1000, 1000, 1, Values);
  auto Layer = LayerFor<TdgtBuildingLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  View.ZoomToRect(Rectangle2(0, 1000, 1000, 0));
  View.ClearDrawBuffer();
  Layer->Draw(View);
  const QPoint Left = View.WorldToDevice(250, 500), Right = View.WorldToDevice(750, 500);
  const auto Pixel = [&](QPoint p) {
    const uchar* B = View.DrawBuffer().constScanLine(p.y()) + p.x() * 3;
    return TBytes{B[0], B[1], B[2]};
  };
  EXPECT_EQ(Pixel(Left), Stored(0x0000FF));
  EXPECT_EQ(Pixel(Right), Stored(0x00FF00));
  const QPoint Beyond = View.WorldToDevice(1100, 500);  // the view is wider than the grid
  ASSERT_LT(Beyond.x(), View.DrawBuffer().width());
  EXPECT_EQ(Pixel(Beyond), White);
}

}  // namespace

namespace {

struct TEntry {
  std::string Text;
  uint32_t Colour;
  bool operator==(const TEntry&) const = default;
};

// The layer's legends: caption and entries of each.
std::vector<std::pair<std::string, std::vector<TEntry>>> LegendsOf(const TdgtLayerAbstract& layer) {
  std::vector<std::pair<std::string, std::vector<TEntry>>> Result;
  for (const TdgtBaseLegends* Legends : layer.Legends()) {
    std::vector<TEntry> Entries;
    for (int I = 0; I < Legends->ChildCount(); ++I)
      Entries.push_back({Legends->Legend(I).Caption(), Legends->Legend(I).Color()});
    Result.emplace_back(Legends->Caption(), Entries);
  }
  return Result;
}

using TLegends = std::vector<std::pair<std::string, std::vector<TEntry>>>;

TEST(MapGridLayerLegends, EachKindListsItsClassesAndHeightsOnlyInNormalMode) {
  TdgtHeightMap Height(nullptr);
  Height.HeightColors = {{-40, 0xF09637}, {15, 0xBBED89}, {1500, 0x4F96AA}};
  TdgtHeightLyr HeightLayer(&Height);
  HeightLayer.BuildLegend();
  HeightLayer.BuildLegend();  // built again, not added twice
  EXPECT_EQ(LegendsOf(HeightLayer),
            (TLegends{{"Heights", {{"-40  m", 0xF09637}, {"15   m", 0xBBED89}, {"1500 m", 0x4F96AA}}}}));
  HeightLayer.DrawMode = TdgtHeightMap::dmShading;
  HeightLayer.BuildLegend();
  EXPECT_TRUE(HeightLayer.Legends().empty());

  TdgtBuildingMap Building(nullptr);
  TdgtBuildingLyr BuildingLayer(&Building);
  BuildingLayer.BuildColors = {{0, 10, 0x0000FF}, {10, 20, 0x00FF80}};
  BuildingLayer.BuildLegend();
  // The text states the rule drawing uses; each swatch is the colour drawn.
  EXPECT_EQ(LegendsOf(BuildingLayer),
            (TLegends{{"Building High", {{"0    m <= x < 10   m", 0x0000FF}, {"10   m <= x < 20   m", 0x00FF80}}}}));

  TdgtClutterMap Clutter(nullptr);
  TdgtClutterLyr ClutterLayer(&Clutter);
  ClutterLayer.SetClasses(
      {{1, 0x336699, false, "Water"}, {2, 0x00FF00, true, "Forest"}, {5, 0x0000FF, false, "Urban"}});
  ClutterLayer.BuildLegend();
  EXPECT_EQ(LegendsOf(ClutterLayer), (TLegends{{"Clutters", {{"Water", 0x336699}, {"Urban", 0x0000FF}}}}));
}

}  // namespace
