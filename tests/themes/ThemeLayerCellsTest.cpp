/*
 * Drives the raster and grid theme layers over a host grid of six cells, served by two test
 * readers. The test compares the centre pixel of each cell with the colour that the fixture's
 * range field gives the cell's value. Both readers share one cell-serving template and read the
 * same THostGrid, which also records the last field asked for. They are registered under the
 * fixture's RasterCode and GridCode with data types 1 and 2. The tests cover extent, colours at
 * several zoom levels, transparency, the case with no profiles, and renderers that outlive their
 * layer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ThemeLayerFixture.h"
#include "document/zirORIDataBase.h"
#include "themes/LayerThemeRaster.h"

namespace {

constexpr int32_t Missing = -2147483647;

// A 3 x 2 grid of 10-unit cells over (0, 20) - (30, 0), its values row by
// row from the top; the field asked for is kept.
struct THostGrid {
  std::vector<int32_t> Values{5, 15, Missing, 25, 40, 0};
  int32_t LastField = -1;
  // Values are stored row by row with three columns: cell (1, 1) is Values[4], which is 40, and
  // cell (2, 0) is Values[2], which is Missing.
  int32_t Value(int32_t column, int32_t row) const { return Values[size_t(row * 3 + column)]; }
};

THostGrid& HostGrid() {
  static THostGrid grid;
  return grid;
}

// What both cell readers answer alike.
template <class TBase>
class TCellReader : public TBase {
public:
  void Open(const char*) override {}
  bool Reserved2(int32_t) override { return true; }
  bool Reserved3() override { return true; }
  const char* GetFileName() override { return ""; }
  void GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) override { std::memset(header, 0, ZEV_THEME_HEADER_SIZE); }
  void GetBounds(TRect2D* bounds) override { *bounds = Rectangle2(0, 20, 30, 0); }
  int32_t GetAccessMode() override { return 0; }
  int32_t Reserved8() override { return 0; }
  int32_t Reserved9() override { return 1; }
  bool HasSettingsDialog() override { return false; }
  bool ShowSettingsDialog() override { return false; }
  void Load(const char*) override {}
  bool IsLoaded() override { return true; }
  void Close() override {}
  void BeginSelect(int32_t, TZevDrawSurface, TZevViewport) override {}
  void EndSelect(int32_t) override {}
  void GetGridRect(double* left, double* top, double* right, double* bottom) override {
    *left = 0;
    *top = 20;
    *right = 30;
    *bottom = 0;
  }
  // The position is stored even when it is off the grid; the return value tells the layer whether
  // the cell exists.
  bool SeekCell(int32_t column, int32_t row) override {
    FColumn = column;
    FRow = row;
    return column >= 0 && column < 3 && row >= 0 && row < 2;
  }
  // Reads the cell chosen by the last SeekCell and notes which field the layer asked for.
  int32_t GetCellValue(int32_t field) override {
    HostGrid().LastField = field;
    return HostGrid().Value(FColumn, FRow);
  }

private:
  int32_t FColumn = 0, FRow = 0;
};

class TRasterReader final : public TCellReader<TThemeRasterObjIO> {
public:
  int32_t GetGridParameter() override { return 0; }
  void GetCellSize(double* cellSize, double* extra) override {
    *cellSize = 10;
    *extra = 0;
  }
  void GetGridSize(int32_t* columns, int32_t* rows) override {
    *columns = 3;
    *rows = 2;
  }
};

class TGridReader final : public TCellReader<TThemeGridObjIO> {
public:
  double GetCellSize() override { return 10; }
};

// The reader crosses void* as a TThemeObjIO*, so FreeCells must first cast back to that same base
// type and only then down to TReader.
template <class TReader>
int32_t CreateCells(int32_t, void** reader) {
  *reader = static_cast<TThemeObjIO*>(new TReader());
  return 1;
}

template <class TReader>
int32_t FreeCells(int32_t, void** reader) {
  delete static_cast<TReader*>(static_cast<TThemeObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

class ThemeLayerCells : public ThemeLayerTest {
protected:
  static void SetUpTestSuite() {
    ThemeLayerTest::SetUpTestSuite();
    // Registration outlives the suite, so a later run in the same process skips it; checking
    // RasterCode stands in for checking both codes.
    if (TzirORIDataBase::ThemeIODataType(RasterCode) != -1) return;
    TzirORIDataBase::AddThemeIO(RasterCode, 1, "Host raster", CreateCells<TRasterReader>, FreeCells<TRasterReader>);
    TzirORIDataBase::AddThemeIO(GridCode, 2, "Host grid", CreateCells<TGridReader>, FreeCells<TGridReader>);
  }
  void SetUp() override {
    ThemeLayerTest::SetUp();
    // Each test starts from the values above, with no field recorded yet.
    HostGrid() = {};
  }
  template <class TLayer>
  std::unique_ptr<TLayer> CellLayer(int32_t code) {
    // The extent is computed before the layer is returned, so tests can check it or draw at once.
    auto Layer = LayerOf<TLayer>(OpenTheme(code, {DisplayField(code, 0)}));
    Layer->ComputeExtent();
    return Layer;
  }
  // The centre pixel of cell (C, R) at one unit per pixel.
  TBytes Cell(int c, int r) { return Pixel(10 * c + 5, 285 + 10 * r); }
};

// Cells 5, 15, missing / 25, 40, 0 against ranges [0,10] red, [10,20] green,
// [20,30] blue: 40 lies in no range.
const std::vector<TBytes> Expected = {Stored(Red),  Stored(Green),    WhiteBytes,
                                      Stored(Blue), Stored(0xC0C0C0), Stored(Red)};

TEST_F(ThemeLayerCells, TheRasterLayerPaintsEachCellInItsProfileColour) {
  auto L = CellLayer<TdgtLayerThemeRaster>(RasterCode);
  EXPECT_TRUE(IsSameRectangle(L->Extent(), Rectangle2(0, 20, 30, 0), 0));
  L->Draw(View);
  // Cell (0, 0) spans world x 0 to 10 and y 20 to 10, so its centre (5, 15) is pixel (5, 300 - 15)
  // = (5, 285); each row down is 10 pixels lower.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Cell(i % 3, i / 3), Expected[size_t(i)]) << "cell " << i;
  // Pixel row 275 is world y 25, above the grid's top edge at 20; pixel column 35 is world x 35,
  // right of the grid's edge at 30.
  EXPECT_EQ(Pixel(5, 275), WhiteBytes) << "above the grid";
  EXPECT_EQ(Pixel(35, 285), WhiteBytes) << "right of the grid";
  // The layer asked the reader for field 0, the field its display field names.
  EXPECT_EQ(HostGrid().LastField, 0);
}

TEST_F(ThemeLayerCells, TheGridLayerPaintsCellsWhetherWiderOrNarrowerThanAPixel) {
  auto L = CellLayer<TdgtLayerThemeSpGrid>(GridCode);
  EXPECT_TRUE(IsSameRectangle(L->Extent(), Rectangle2(0, 20, 30, 0), 0));
  EXPECT_EQ(L->Theme()->GetImageIndex(), 344);
  EXPECT_EQ(L->ImageIndex(), 342);
  L->Draw(View);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Cell(i % 3, i / 3), Expected[size_t(i)]) << "cell " << i;
  // Cell 0 covers pixels 0 to 9 and cell 1 starts at pixel 10, so the shared edge has neither a
  // gap nor an overlap.
  EXPECT_EQ(Pixel(9, 289), Stored(Red)) << "a cell fills up to its edge";
  EXPECT_EQ(Pixel(10, 289), Stored(Green));
  // Pixel row 279 is world y 21, just above the grid.
  EXPECT_EQ(Pixel(5, 279), WhiteBytes);

  // Ten units per pixel: one pixel per cell, from (0, 298).
  View.ZoomToRect(Rectangle2(0, 3000, 4000, 0));
  View.ClearDrawBuffer();
  L->Draw(View);
  // At 10 units per pixel the view spans 4000 by 3000 units; world y 20 to 10 becomes pixel row
  // 298, and y 10 to 0 becomes row 299.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Pixel(i % 3, 298 + i / 3), Expected[size_t(i)]) << "cell " << i;
  EXPECT_EQ(Pixel(3, 298), WhiteBytes);

  // Twenty units per pixel: every other cell is sampled.
  View.ZoomToRect(Rectangle2(0, 6000, 8000, 0));
  View.ClearDrawBuffer();
  L->Draw(View);
  // At 20 units per pixel the whole grid height falls in pixel row 299 and each pixel column spans
  // two cell widths, so pixel 0 shows cell (0, 0) while pixel 1 lands in column 2.
  EXPECT_EQ(Pixel(0, 299), Stored(Red));
  EXPECT_EQ(Pixel(1, 299), WhiteBytes) << "column 2 is missing";
}

TEST_F(ThemeLayerCells, TransparencyWeighsTheOldPixelOppositeWaysInTheTwoLayers) {
  // Red over white at Alpha 64: the raster layer gives the new colour the
  // weight Alpha, the grid layer 255 - Alpha.
  auto Raster = CellLayer<TdgtLayerThemeRaster>(RasterCode);
  Raster->SetUseAlpha(true);
  Raster->SetAlpha(64);
  Raster->Draw(View);
  // Red has blue and green bytes of 0 and white has 255, so 255 x 191 >> 8 = 190 keeps the old
  // white at weight 255 - 64; the red byte stays at 255 x 255 >> 8 = 254.
  EXPECT_EQ(Cell(0, 0), (TBytes{(255 * 191) >> 8, (255 * 191) >> 8, (255 * 255) >> 8}));

  View.ClearDrawBuffer();
  auto Grid = CellLayer<TdgtLayerThemeSpGrid>(GridCode);
  Grid->SetUseAlpha(true);
  Grid->SetAlpha(64);
  Grid->Draw(View);
  // Here the old white keeps weight 64: 255 x 64 >> 8 = 63.
  EXPECT_EQ(Cell(0, 0), (TBytes{(255 * 64) >> 8, (255 * 64) >> 8, (255 * 255) >> 8}));
}

TEST_F(ThemeLayerCells, WithoutProfilesCellsAreBlack) {
  // Position 3 holds no theme field of the group: no profiles.
  auto L = LayerOf<TdgtLayerThemeRaster>(OpenTheme(RasterCode, {DisplayField(RasterCode, 3)}));
  L->Draw(View);
  // Cell (1, 0) holds 15, a present value, so it is painted black; cell (2, 0) has no value and
  // stays white.
  EXPECT_EQ(Cell(1, 0), (TBytes{0, 0, 0}));
  EXPECT_EQ(Cell(2, 0), WhiteBytes);
}

// The renderers copy the placement, colours and transparency; the cells
// they read from the reader while its theme is open, and no more after.
TEST_F(ThemeLayerCells, RenderersKeepTheirLayersSettingsAndReadCellsOnlyWhileTheThemeIsOpen) {
  struct TCase {
    int32_t Code;
    // Held through the common base class so that both layer kinds run through one loop.
    std::unique_ptr<TdgtLayerThemeCells> Layer;
  };
  TCase Cases[] = {{RasterCode, CellLayer<TdgtLayerThemeRaster>(RasterCode)},
                   {GridCode, CellLayer<TdgtLayerThemeSpGrid>(GridCode)}};
  for (TCase& C : Cases) {
    TdgtTheme& Theme = *C.Layer->Theme();
    // Both renderers are made before the changes below, so they take the layer's settings as they
    // stand now.
    std::unique_ptr<TLayerRenderer> Shown = C.Layer->CreateRenderer();
    std::unique_ptr<TLayerRenderer> Closed = C.Layer->CreateRenderer();
    C.Layer->SetUseAlpha(true);
    C.Layer->SetAlpha(64);
    C.Layer->SetDisplayFields({DisplayField(C.Code, 3)});
    C.Layer->SetVisible(false);
    // A hidden layer gives no renderer.
    EXPECT_EQ(C.Layer->CreateRenderer(), nullptr) << C.Code;
    // The layer is freed; Shown must still draw from its own copy of the settings.
    C.Layer.reset();

    View.ClearDrawBuffer();
    Shown->Render(View);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Cell(i % 3, i / 3), Expected[size_t(i)]) << C.Code << " cell " << i;

    // With the theme closed there is no reader to read cells from, so the second renderer leaves
    // the view white.
    Theme.Close();
    View.ClearDrawBuffer();
    Closed->Render(View);
    EXPECT_EQ(Cell(0, 0), WhiteBytes) << C.Code;
  }
}

}  // namespace
