#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "core/Exceptions.h"
#include "display/GridRasterizer.h"
#include "display/ViewPortUnit.h"
#include "io/ElementKeywords.h"

namespace {

using TBytes = std::array<int, 3>;  // blue, green, red as stored

TBytes PixelBytes(const QImage& image, int x, int y) {
  const uchar* P = image.constScanLine(y) + x * 3;
  return {P[0], P[1], P[2]};
}

constexpr uint32_t Colour = 0x00112233;  // red 0x33, green 0x22, blue 0x11
constexpr TBytes Written{0x11, 0x22, 0x33};
constexpr TBytes White{255, 255, 255};

class ViewPortDrawingTest : public ::testing::Test {
protected:
  ViewPortDrawingTest() {
    View.ZoomToRect(Rectangle2(0, 300, 400, 0));  // one unit per pixel
    View.ClearDrawBuffer();
  }
  TBytes At(int x, int y) { return PixelBytes(View.DrawBuffer(), x, y); }

  TdgtViewPort View;
};

TEST_F(ViewPortDrawingTest, SymbolsAreWrittenStraightIntoTheRows) {
  const struct {
    int Shape;
    QPoint Inside, Outside;
  } Cases[] = {
      {0, {3, 3}, {4, 0}},  // square of side 7
      {1, {2, 1}, {2, 2}},  // diamond: |dx| + |dy| <= 3
      {2, {3, 0}, {3, 3}},  // disc of radius 3
      {2, {2, 2}, {0, 4}},
  };
  for (const auto& Case : Cases) {
    View.ClearDrawBuffer();
    const QPoint C(100, 100);
    View.DrawSymbol(C, Case.Shape, 3, vbDraw, Colour);
    EXPECT_EQ(At(C.x(), C.y()), Written) << Case.Shape;
    EXPECT_EQ(At(C.x() + Case.Inside.x(), C.y() + Case.Inside.y()), Written) << Case.Shape;
    EXPECT_EQ(At(C.x() - Case.Inside.x(), C.y() - Case.Inside.y()), Written) << Case.Shape;
    EXPECT_EQ(At(C.x() + Case.Outside.x(), C.y() + Case.Outside.y()), White) << Case.Shape;
  }
  // The display buffer is the other target.
  View.DrawSymbol(QPoint(5, 5), 0, 0, vbDisplay, Colour);
  EXPECT_EQ(PixelBytes(View.DisplayBuffer(), 5, 5), Written);
}

TEST_F(ViewPortDrawingTest, SymbolsStayInsideTheClipBox) {
  View.SetWidth(100);  // the clip box shrinks, the buffer does not
  for (const QPoint& C : {QPoint(0, 0), QPoint(99, 299), QPoint(-2, 150), QPoint(INT_MAX, INT_MIN)})
    for (int Shape : {0, 1, 2}) View.DrawSymbol(C, Shape, 4, vbDraw, Colour);
  EXPECT_EQ(At(0, 0), Written);
  EXPECT_EQ(At(99, 299), Written);
  EXPECT_EQ(At(100, 299), White);
  EXPECT_EQ(At(103, 299), White);
  EXPECT_EQ(At(1, 150), Written);
}

TEST_F(ViewPortDrawingTest, FlipCopiesTheDrawBufferToTheDisplay) {
  View.DisplayBuffer().fill(Qt::black);
  View.DrawSymbol(QPoint(20, 30), 0, 1, vbDraw, Colour);
  View.SetNeedsFlip(true);
  View.FlipIfNeeded();
  EXPECT_FALSE(View.NeedsFlip());
  EXPECT_EQ(PixelBytes(View.DisplayBuffer(), 21, 31), Written);
  EXPECT_EQ(PixelBytes(View.DisplayBuffer(), 0, 0), White);

  View.DisplayBuffer().fill(Qt::black);
  View.FlipRect(QRect(10, 10, 15, 25));
  EXPECT_EQ(PixelBytes(View.DisplayBuffer(), 20, 30), Written);
  EXPECT_EQ(PixelBytes(View.DisplayBuffer(), 25, 30), (TBytes{0, 0, 0}));
}

// A 3 x 2 grid of 10-unit cells over (0, 20) - (30, 0); value = column + 10 x row.
class GridRasterTest : public ViewPortDrawingTest {
protected:
  TGridGeometry Grid{0, 20, 10, 3, 2};
  int ValueCalls = 0, ColourCalls = 0;
  TGridValueFunc Values = [this](int32_t c, int32_t r) {
    ++ValueCalls;
    return c + 10 * r;
  };
  // Value 11 has no colour; the others are grey levels of their value.
  TValueColourFunc Colours = [this](int32_t v, uint32_t& out) {
    ++ColourCalls;
    out = uint32_t(v) * 0x010101;
    return v != 11;
  };

  void Rasterize(const TRect2D& area, uint8_t alpha = 255, bool blend = false) {
    RasterizeGrid(View, Values, Colours, Grid, alpha, blend, area, View.DrawBuffer());
  }
  // Grid row r lies on pixel rows 280 + 10 r ... 289 + 10 r (Top is 300).
  TBytes Cell(int c, int r) { return At(c * 10 + 5, 285 + 10 * r); }
};

TEST_F(GridRasterTest, CellsLargerThanPixelsFillTheirRuns) {
  Rasterize(View.ViewRect());
  EXPECT_EQ(Cell(0, 0), (TBytes{0, 0, 0}));
  EXPECT_EQ(Cell(2, 0), (TBytes{2, 2, 2}));
  EXPECT_EQ(Cell(0, 1), (TBytes{10, 10, 10}));
  EXPECT_EQ(Cell(1, 1), White);  // no colour: left as it was
  EXPECT_EQ(At(29, 299), (TBytes{12, 12, 12}));
  EXPECT_EQ(At(30, 299), White);  // right of the grid
  EXPECT_EQ(At(0, 280), (TBytes{0, 0, 0}));
  EXPECT_EQ(At(0, 279), White);  // above the grid
  // One value lookup per pixel, one colour lookup per change of value:
  // three per pixel row.
  EXPECT_EQ(ValueCalls, 30 * 20);
  EXPECT_EQ(ColourCalls, 3 * 20);
}

TEST_F(GridRasterTest, OnlyTheViewRectangleIsPainted) {
  Rasterize(Rectangle2(10, 20, 20, 10));  // cell (1, 0) only
  EXPECT_EQ(Cell(1, 0), (TBytes{1, 1, 1}));
  EXPECT_EQ(Cell(0, 0), White);
  EXPECT_EQ(Cell(2, 1), White);
  EXPECT_EQ(ValueCalls, 100);
  ValueCalls = 0;
  Rasterize(Rectangle2(100, 200, 200, 100));  // misses the grid
  EXPECT_EQ(ValueCalls, 0);
}

TEST_F(GridRasterTest, BlendingMixesWithWhatLiesBelow) {
  Rasterize(View.ViewRect(), 128, true);
  // (255 x 127 + 2 x 128) >> 8
  EXPECT_EQ(Cell(2, 0), (TBytes{127, 127, 127}));
  EXPECT_EQ(Cell(1, 1), White);
}

TEST_F(GridRasterTest, CellsSmallerThanPixelsTakeTheCellUnderEachPixelCentre) {
  View.ZoomToRect(Rectangle2(0, 3000, 4000, 0));  // 10 units per pixel
  Grid = TGridGeometry{0, 2000, 1, 3000, 2000};
  Values = [this](int32_t c, int32_t r) {
    ++ValueCalls;
    return (c == 5 && r == 995) ? 7 : 0;  // the cell under the centre of pixel (0, 199)
  };
  Rasterize(View.ViewRect());
  EXPECT_EQ(At(0, 199), (TBytes{7, 7, 7}));
  EXPECT_EQ(At(1, 199), (TBytes{0, 0, 0}));
  EXPECT_EQ(At(0, 99), White);  // above the grid
  EXPECT_EQ(ValueCalls, 300 * 200);
}

TEST_F(GridRasterTest, HugeGridCostsOnlyThePixelsOnView) {
  // A million by a million cells: only the 400 x 300 under the view are read.
  Grid = TGridGeometry{-500000, 500000, 1, 1000000, 1000000};
  QPoint FirstCell(-1, -1);
  Values = [&](int32_t c, int32_t r) {
    if (ValueCalls++ == 0) FirstCell = QPoint(c, r);
    return 0;
  };
  Rasterize(View.ViewRect());
  EXPECT_EQ(ValueCalls, 400 * 300);
  EXPECT_EQ(FirstCell, QPoint(500000, 499700));  // under the centre (0.5, 299.5) of pixel (0, 0)
  EXPECT_EQ(At(399, 299), (TBytes{0, 0, 0}));
}

}  // namespace

namespace {

// An element of the vector map's shape that records how it was asked to draw.
struct TFakeElement {
  int Type = DigitalMapElements::otLine;
  mutable int Draws = 0;
  mutable float Scale = 0;
  mutable TRect2D ViewRect{};

  int GetObjType() const { return Type; }
  bool Draw(QPainter& canvas, const TRect2D& view, float pixelsPerUnit, const QPoint&) const {
    ++Draws;
    Scale = pixelsPerUnit;
    ViewRect = view;
    canvas.fillRect(QRect(1, 2, 1, 1), Qt::black);
    return true;
  }
};

TEST_F(ViewPortDrawingTest, ElementsDrawThroughTheirOwnDrawOntoTheBuffer) {
  View.SetScale(0.5);
  TFakeElement Line;
  EXPECT_TRUE(View.DrawElement(Line, vbDraw));
  EXPECT_EQ(Line.Scale, 2.0f);
  EXPECT_DOUBLE_EQ(Line.ViewRect.Right, View.ViewRect().Right);
  EXPECT_EQ(At(1, 2), (TBytes{0, 0, 0}));
  View.YUp = false;
  EXPECT_THROW(View.DrawElement(Line, vbDraw), EDPSException);
}

TEST_F(ViewPortDrawingTest, TextsAreDrawnOnlyAtReadableScales) {
  for (int Type : {int(DigitalMapElements::otText), int(DigitalMapElements::otRectText)}) {
    TFakeElement Text{Type};
    View.SetScale(20000);
    EXPECT_FALSE(View.DrawElement(Text, vbDraw));
    View.SetScale(0.00005);
    EXPECT_FALSE(View.DrawElement(Text, vbDraw));
    EXPECT_EQ(Text.Draws, 0);
    View.SetScale(10000);
    EXPECT_TRUE(View.DrawElement(Text, vbDraw));
    EXPECT_EQ(Text.Draws, 1);
  }
  TFakeElement Line;
  View.SetScale(20000);
  EXPECT_TRUE(View.DrawElement(Line, vbDraw));
}

}  // namespace

namespace {

TEST_F(ViewPortDrawingTest, LabelsDoNotOverlapUnlessAllowed) {
  EXPECT_TRUE(View.ClaimLabelRect(QRect(10, 10, 20, 10)));
  EXPECT_FALSE(View.ClaimLabelRect(QRect(29, 19, 5, 5)));  // shares pixel (29, 19)
  EXPECT_TRUE(View.ClaimLabelRect(QRect(30, 20, 5, 5)));
  View.AllowLabelOverlap = true;
  EXPECT_TRUE(View.ClaimLabelRect(QRect(10, 10, 5, 5)));
  View.AllowLabelOverlap = false;
  View.ResetLabelRegion();
  EXPECT_TRUE(View.ClaimLabelRect(QRect(10, 10, 5, 5)));
}

TEST_F(ViewPortDrawingTest, PresentingCopiesTheDisplayBufferToTheTarget) {
  View.DrawSymbol(QPoint(40, 50), 0, 0, vbDisplay, Colour);
  QImage Screen(400, 300, QImage::Format_RGB32);
  Screen.fill(Qt::black);
  int Copies = 0;
  View.OnAfterCopy = [&](TdgtViewPort&) { ++Copies; };
  {
    QPainter Canvas(&Screen);
    View.Target = &Canvas;
    View.PresentRect(QRect(30, 40, 20, 20));
    View.Target = nullptr;
  }
  EXPECT_EQ(Copies, 1);
  EXPECT_EQ(Screen.pixel(40, 50), qRgb(0x33, 0x22, 0x11));
  EXPECT_EQ(Screen.pixel(60, 50), qRgb(0, 0, 0));  // outside the rectangle
}

TEST_F(ViewPortDrawingTest, TextGoesOutOnlyInsideTheClipBox) {
  EXPECT_FALSE(View.TextOutClipped(QPoint(400, 10), "x", vbDraw));
  EXPECT_TRUE(View.TextOutClipped(QPoint(10, 20), "WWW", vbDraw));
  bool Inked = false;
  for (int Y = 0; Y < 25; ++Y)
    for (int X = 10; X < 40; ++X) Inked = Inked || At(X, Y) != White;
  EXPECT_TRUE(Inked);
}

}  // namespace
