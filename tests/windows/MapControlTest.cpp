#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "display/MapGridLayers.h"
#include "display/ViewPortUnit.h"
#include "display/gisdesigner.h"

namespace {

// A control of 421 x 340 pixels: its map area is 400 x 300, showing a
// 400 m x 300 m world at one metre per pixel.
class MapControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterGridLayerKinds();
    Control = std::make_unique<TzirORI>();
    Control->SetBounds(QRect(0, 0, 421, 340));
    Control->Viewport().SetFullExtent(TRect2D{0, 300, 400, 0});
  }

  // Widget coordinates of a map-area point.
  QPointF At(int x, int y) const { return QPointF(x + TzirORI::LeftPanelWidth, y + TzirORI::TopPanelHeight); }

  void Wheel(int delta, const QPointF& p) {
    QWheelEvent event(p, p, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control.get(), &event);
  }

  void Mouse(QEvent::Type type, const QPointF& p, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, p, p, button, held, Qt::NoModifier);
    QApplication::sendEvent(Control.get(), &event);
  }

  std::unique_ptr<TzirORI> Control;
};

TEST_F(MapControlTest, TheViewportTakesTheMapArea) {
  EXPECT_EQ(Control->Viewport().Width(), 400);
  EXPECT_EQ(Control->Viewport().Height(), 300);
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 1.0);
  // Without the left ruler the picture keeps the control's full width.
  Control->SetViewLeftRuler(false);
  EXPECT_EQ(Control->RenderToBitmap().size(), QSize(421, 300));
  EXPECT_EQ(Control->Viewport().Width(), 421);
}

// Two half notches make one step, taken at the second message.
TEST_F(MapControlTest, HalfNotchesOfTheWheelAddUpToOneZoom) {
  Mouse(QEvent::MouseMove, At(200, 150), Qt::NoButton);
  Wheel(60, At(200, 150));
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 1.0);
  Wheel(60, At(200, 150));
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 0.5);
  Wheel(-120, At(200, 150));
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 1.0);
}

// The pan tool moves the view by the drag, in world units at this scale.
TEST_F(MapControlTest, PanningDragsTheView) {
  Control->SetCurrOperator(mpPan);
  Mouse(QEvent::MouseButtonPress, At(100, 100), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(130, 80), Qt::NoButton);
  Mouse(QEvent::MouseButtonRelease, At(150, 120), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Control->Viewport().ViewRect().Left, -50);
  EXPECT_DOUBLE_EQ(Control->Viewport().ViewRect().Top, 320);
}

TEST_F(MapControlTest, ZoomMessagesAreAnsweredWithOrWithoutARectangle) {
  const TRect2D before = Control->Viewport().ViewRect();
  EXPECT_EQ(Control->ZoomToRectMessage(nullptr), 1);
  EXPECT_DOUBLE_EQ(Control->Viewport().ViewRect().Left, before.Left);
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 1.0);

  const TRect2D square{100, 200, 200, 100};
  EXPECT_EQ(Control->ZoomToRectMessage(&square), 1);
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 100.0 / 300);
  EXPECT_EQ(Control->ScaleByMessage(3), 1);
  EXPECT_DOUBLE_EQ(Control->Viewport().Scale(), 1.0);
}

// A measuring drag shows its distance beside the mouse and hides it after.
TEST_F(MapControlTest, TheDistanceToolShowsItsHintWhileDragging) {
  Control->SetCurrOperator(mpM_Distance);
  Mouse(QEvent::MouseButtonPress, At(0, 0), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(30, 40), Qt::NoButton);
  EXPECT_NE(Control->HintText().find("50"), std::string::npos) << Control->HintText();
  Mouse(QEvent::MouseButtonRelease, At(30, 40), Qt::LeftButton);
  EXPECT_TRUE(Control->HintText().empty());
}

}  // namespace
