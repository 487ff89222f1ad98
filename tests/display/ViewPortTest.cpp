#include <gtest/gtest.h>

#include <climits>

#include "display/ViewPortUnit.h"

namespace {

// A 400 x 300 view whose change events are counted.
class ViewPortTest : public ::testing::Test {
protected:
  ViewPortTest() {
    View.OnChange = [this](TdgtViewPort&, bool) { ++Changes; };
    View.OnResize = [this](TdgtViewPort&) { ++Resizes; };
  }
  // Shows the world rectangle (0, 300) - (400, 0) at one unit per pixel.
  void ShowUnitWorld() { View.ZoomToRect(Rectangle2(0, 300, 400, 0)); }

  TdgtViewPort View;
  int Changes = 0;
  int Resizes = 0;
};

void ExpectSamePoint(const TPoint2D& a, const TPoint2D& b, double tolerance) {
  EXPECT_NEAR(a.X, b.X, tolerance);
  EXPECT_NEAR(a.Y, b.Y, tolerance);
}

TEST_F(ViewPortTest, StartsAsPlainPixels) {
  EXPECT_EQ(View.Scale(), 1.0);
  EXPECT_EQ(View.Width(), 400);
  EXPECT_EQ(View.Height(), 300);
  EXPECT_FALSE(View.HasExtent());
  EXPECT_EQ(View.DrawBuffer().size(), QSize(400, 300));
  EXPECT_EQ(View.DrawBuffer().format(), QImage::Format_BGR888);
  EXPECT_EQ(View.DisplayBuffer().depth(), 24);
}

TEST_F(ViewPortTest, ScaleIsClampedAndAnUnchangedScaleRaisesNoEvent) {
  const struct {
    double Given, Expected;
  } Cases[] = {{0, 0.000025}, {-3, 0.000025}, {1e9, 400000}, {400001, 400000}, {2.5, 2.5}, {0.000025, 0.000025}};
  for (const auto& Case : Cases) {
    View.SetScale(Case.Given);
    EXPECT_EQ(View.Scale(), Case.Expected) << Case.Given;
  }
  ShowUnitWorld();
  const int Before = Changes;
  View.SetScale(View.Scale());
  EXPECT_EQ(Changes, Before);
  View.SetScale(0.5);
  EXPECT_GT(Changes, Before);
}

TEST_F(ViewPortTest, ScaleRatios) {
  const struct {
    double Scale;
    int64_t Ratio, RatioLeft;
  } Cases[] = {{1, 40, 1}, {0.000025, 1, 1000}, {0.0125, 1, 2}, {0.0375, 2, 1}, {400000, 16000000, 1}};
  for (const auto& Case : Cases) {
    View.SetScale(Case.Scale);
    EXPECT_EQ(View.ScaleRatio(), Case.Ratio) << Case.Scale;
    EXPECT_EQ(View.ScaleRatioLeft(), Case.RatioLeft) << Case.Scale;
  }
}

TEST_F(ViewPortTest, WorldToDeviceRoundsHalvesToEvenAndClampsTo32Bits) {
  ShowUnitWorld();  // Left 0, Top 300, one unit per pixel
  const struct {
    double X, Y;
    int DX, DY;
  } Cases[] = {{2.5, 297.5, 2, 2},
               {3.5, 296.5, 4, 4},
               {-2.5, 302.5, -2, -2},
               {0.49, 299.51, 0, 0},
               {1e12, -1e12, INT_MAX, INT_MAX},
               {-1e12, 1e12, INT_MIN, INT_MIN}};
  for (const auto& Case : Cases) {
    EXPECT_EQ(View.WorldToDevice(Case.X, Case.Y), QPoint(Case.DX, Case.DY)) << Case.X << " " << Case.Y;
  }
  EXPECT_EQ(View.WorldToDevice(std::nan(""), 0).x(), INT_MIN);
  ExpectSamePoint(View.DeviceToWorld(QPoint(10, 20)), Point2D(10, 280), 0);
  EXPECT_EQ(View.PixelsOf(2.5), 2);
  EXPECT_EQ(View.PixelsOf(1e300), INT_MAX);
  View.YUp = false;
  EXPECT_EQ(View.WorldToDevice(0, 310), QPoint(0, 10));
  ExpectSamePoint(View.DeviceToWorld(QPoint(0, 10)), Point2D(0, 310), 0);
}

TEST_F(ViewPortTest, DeviceRectangleGoesToWorldByProportion) {
  ShowUnitWorld();
  const TRect2D R = View.DeviceRectToWorld(QRect(QPoint(100, 50), QPoint(199, 149)));
  EXPECT_DOUBLE_EQ(R.Left, 100);
  EXPECT_DOUBLE_EQ(R.Top, 250);
  EXPECT_DOUBLE_EQ(R.Right, 200);
  EXPECT_DOUBLE_EQ(R.Bottom, 150);
}

TEST_F(ViewPortTest, ProjectionFailuresReportFalse) {
  QPoint Device(7, 7);
  EXPECT_FALSE(View.GeoToDevice(Point2D(116, 40), Device));  // no system set
  EXPECT_EQ(Device, QPoint(7, 7));
}

TEST_F(ViewPortTest, ZoomToRectKeepsTheAspectAndCentres) {
  // Twice as wide as the view's aspect: centred vertically.
  View.ZoomToRect(Rectangle2(0, 300, 800, 0));
  EXPECT_TRUE(View.HasExtent());
  EXPECT_DOUBLE_EQ(View.Scale(), 800.0 / View.TotalWidth());
  EXPECT_DOUBLE_EQ(View.ViewRect().Left, 0);
  EXPECT_DOUBLE_EQ(View.ViewRect().Top, 450);
  EXPECT_DOUBLE_EQ(View.ViewRect().Right, 800);
  EXPECT_DOUBLE_EQ(View.ViewRect().Bottom, -150);
  // Twice as tall: centred horizontally.
  View.ZoomToRect(Rectangle2(0, 600, 400, 0));
  EXPECT_DOUBLE_EQ(View.Scale(), 2);
  EXPECT_DOUBLE_EQ(View.ViewRect().Left, -200);
  EXPECT_DOUBLE_EQ(View.ViewRect().Top, 600);
  // Invalid rectangles are ignored.
  View.ZoomToRect(Rectangle2(10, 0, 0, 10));
  EXPECT_DOUBLE_EQ(View.Scale(), 2);
}

TEST_F(ViewPortTest, FarRectangleAtDeepZoomStaysInWorldUnits) {
  View.ZoomToRect(Rectangle2(1e12, 1e12 + 0.001, 1e12 + 0.001, 1e12));
  EXPECT_EQ(View.Scale(), 0.000025);
  const TPoint2D Centre = View.DeviceToWorld(200, 150);
  ExpectSamePoint(Centre, Point2D(1e12 + 0.0005, 1e12 + 0.0005), 1e-3);
  EXPECT_EQ(View.WorldToDevice(0, 0), QPoint(INT_MIN, INT_MAX));
  // Zooming about a pixel there works in world units too.
  View.ZoomAt(QPoint(10, 10), 100);
  EXPECT_NEAR(View.Scale(), 0.0025, 1e-6);
}

TEST_F(ViewPortTest, SetScaleKeepsTheCentreInPlace) {
  ShowUnitWorld();
  const TPoint2D Centre = View.DeviceToWorld(200, 150);
  View.SetScale(0.5);
  ExpectSamePoint(View.DeviceToWorld(200, 150), Centre, 1e-9);
  EXPECT_DOUBLE_EQ(View.ViewRect().Right - View.ViewRect().Left, 200);
}

TEST_F(ViewPortTest, ZoomAtKeepsThePointUnderTheCursor) {
  const struct {
    QPoint P;
    double Factor, Scale;
  } Cases[] = {
      {{100, 50}, 0.5, 0.5}, {{0, 0}, 2, 2}, {{399, 299}, 0.5, 0.5}, {{37, 211}, 1000, 100}, {{37, 211}, 0.001, 0.01}};
  for (const auto& Case : Cases) {
    ShowUnitWorld();
    const TPoint2D Before = View.DeviceToWorld(Case.P);
    View.ZoomAt(Case.P, Case.Factor);
    EXPECT_NEAR(View.Scale(), Case.Scale, Case.Scale * 1e-12) << Case.Factor;
    ExpectSamePoint(View.DeviceToWorld(Case.P), Before, 1e-9);
  }
}

TEST_F(ViewPortTest, ClicksZoomAtTheCursorOrAboutTheCentre) {
  ShowUnitWorld();
  const TPoint2D Clicked = View.DeviceToWorld(QPoint(50, 60));
  View.ZoomIn(QPoint(50, 60), QPoint(50, 60));
  EXPECT_DOUBLE_EQ(View.Scale(), 0.5);
  ExpectSamePoint(View.DeviceToWorld(QPoint(50, 60)), Clicked, 1e-9);
  View.ZoomOut(QPoint(50, 60));
  EXPECT_NEAR(View.Scale(), 1, 1e-12);
  ExpectSamePoint(View.DeviceToWorld(QPoint(50, 60)), Clicked, 1e-9);

  View.ZoomAtCursor = false;
  const TPoint2D Centre = View.DeviceToWorld(200, 150);
  View.ZoomIn(QPoint(50, 60), QPoint(50, 60));
  EXPECT_DOUBLE_EQ(View.Scale(), 0.5);
  ExpectSamePoint(View.DeviceToWorld(200, 150), Centre, 1e-9);
}

TEST_F(ViewPortTest, DraggedRectangleIsShownWhole) {
  ShowUnitWorld();
  View.ZoomIn(QPoint(300, 200), QPoint(100, 50));  // 200 x 150 pixels, any corner order
  EXPECT_NEAR(View.Scale(), 0.5, 1e-12);
  ExpectSamePoint(View.DeviceToWorld(0, 0), Point2D(100, 250), 1e-9);
}

TEST_F(ViewPortTest, PanFollowsTheMouseAtEveryScale) {
  for (double Scale : {1.0, 0.0001, 0.000025}) {
    View.ZoomToRect(Rectangle2(116, 40, 116 + 400 * Scale, 40 - 300 * Scale));
    ASSERT_NEAR(View.Scale(), Scale, Scale * 1e-9);
    const TPoint2D Grabbed = View.DeviceToWorld(10, 10);
    const int Before = Changes;
    View.Pan(1, -1);
    EXPECT_EQ(Changes, Before + 1) << Scale;
    ExpectSamePoint(View.DeviceToWorld(11, 9), Grabbed, Scale * 1e-6);
  }
}

TEST_F(ViewPortTest, OriginMovesBelowAFractionOfAPixelAreNoMoves) {
  View.ZoomToRect(Rectangle2(0, 0.03, 0.04, 0));  // 0.0001 units per pixel
  const int Before = Changes;
  View.SetOrigin(View.ViewRect().Left + 0.0000001, View.ViewRect().Top);
  EXPECT_EQ(Changes, Before);
  View.SetOrigin(View.ViewRect().Left + 0.00005, View.ViewRect().Top);  // half a pixel
  EXPECT_EQ(Changes, Before + 1);
}

TEST_F(ViewPortTest, CenterOnPutsThePointInTheMiddle) {
  ShowUnitWorld();
  View.CenterOn(Point2D(1000, -500));
  ExpectSamePoint(View.DeviceToWorld(200, 150), Point2D(1000, -500), 1e-9);
}

TEST_F(ViewPortTest, FirstFullExtentIsShownWholeLaterOnesOnlyStored) {
  View.SetFullExtent(Rectangle2(0, 10, 20, 0));
  EXPECT_TRUE(View.HasExtent());
  EXPECT_DOUBLE_EQ(View.Scale(), 0.05);
  const int Before = Changes;
  View.SetFullExtent(Rectangle2(0.05, 10, 20, 0));  // same within 0.1
  View.SetFullExtent(Rectangle2(5, 0, 0, 5));       // invalid
  EXPECT_EQ(Changes, Before);
  EXPECT_DOUBLE_EQ(View.FullExtent().Left, 0);
  View.SetFullExtent(Rectangle2(0, 100, 200, 0));
  EXPECT_EQ(Changes, Before + 1);
  EXPECT_DOUBLE_EQ(View.Scale(), 0.05);
  View.ZoomFull();
  EXPECT_DOUBLE_EQ(View.Scale(), 0.5);
}

TEST_F(ViewPortTest, ResizeWhileLockedStillResizesTheBuffers) {
  ShowUnitWorld();
  View.BeginUpdate();
  const int ChangesBefore = Changes;
  View.SetWidth(800);
  View.SetHeight(500);
  EXPECT_EQ(View.DrawBuffer().size(), QSize(800, 500));
  EXPECT_EQ(View.DisplayBuffer().size(), QSize(800, 500));
  EXPECT_EQ(View.ClipBox(), QRect(0, 0, 800, 500));
  EXPECT_EQ(Resizes, 0);
  EXPECT_EQ(Changes, ChangesBefore);
  View.EndUpdate();
  EXPECT_EQ(Changes, ChangesBefore + 1);
  // The grown view shows more of the world at the same scale.
  EXPECT_DOUBLE_EQ(View.ViewRect().Right, 800);
  EXPECT_DOUBLE_EQ(View.ViewRect().Bottom, -200);
  // Buffers never shrink on their own.
  View.SetWidth(200);
  EXPECT_EQ(Resizes, 1);
  EXPECT_EQ(View.DrawBuffer().width(), 800);
  EXPECT_EQ(View.ClipBox(), QRect(0, 0, 200, 500));
}

TEST_F(ViewPortTest, LayersDirtyMarksAFlipAndInvalidates) {
  int Invalidated = 0;
  View.OnInvalidate = [&] { ++Invalidated; };
  View.SetLayersDirty(false);
  EXPECT_EQ(Invalidated, 0);
  View.SetLayersDirty(true);
  EXPECT_EQ(Invalidated, 1);
  EXPECT_TRUE(View.NeedsFlip());
}

}  // namespace
