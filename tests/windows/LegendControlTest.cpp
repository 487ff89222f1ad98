/*
 * Drives the map control's floating legend as a real widget. Each test builds a fresh TzirORI in
 * SetUp, reaches its legend through Legend(), and feeds it synthetic mouse events through Mouse().
 * The tests check the legend's starting state, its popup menu and callbacks, dragging and
 * resizing, and how legends follow layers added to and removed from the layer manager. They also
 * check what the legend adds to the control's rendered picture. Layer kinds are registered before
 * each control is made.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include "display/LegendTestLayer.h"
#include "display/MapGridLayers.h"
#include "display/MapView.h"
#include "display/gisDrawLegends.h"
#include "display/gisdesigner.h"

namespace {

// Swatch colour for the test layers' entries; the picture test looks for it, passed through
// ColorFromWin, at the first swatch's middle.
constexpr uint32_t Rust = 0x00204080;

// A map control of 421 x 340 pixels: its map area is 400 x 300 at (21, 21)
// and shows no map, so it is white.
class LegendControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registered before the control exists, since the control's layer manager groups layers by
    // these kinds.
    RegisterGridLayerKinds();
    Control = std::make_unique<TzirORI>();
    // Every expected position below depends on this size, which leaves a 400 x 300 map area
    // starting at (21, 21).
    Control->SetBounds(QRect(0, 0, 421, 340));
  }

  TdgtDrawLegend& Legend() const { return Control->Legend(); }

  // P in the legend's coordinates.
  void Mouse(QEvent::Type type, const QPoint& p, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // Moves carry no button of their own; presses and releases report the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The held set is empty only on release, so a move reads as a drag with the left button down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // Both the local and the global position are given, the global one from the legend's own
    // mapping, so the legend can use either.
    QMouseEvent event(type, QPointF(p), Legend().mapToGlobal(QPointF(p)), button, held, keys);
    QApplication::sendEvent(&Legend(), &event);
  }

  std::unique_ptr<TzirORI> Control;
};

TEST_F(LegendControlTest, TheLegendStartsHiddenAtTheMapAreasCorner) {
  EXPECT_TRUE(Legend().isHidden());
  // (29, 29) is the map area's corner (21, 21) plus the legend's 8-pixel offset, and its starting
  // size is 160 x 240.
  EXPECT_EQ(Legend().geometry(), QRect(29, 29, 160, 240));
  EXPECT_EQ(Legend().toolTip(), "You can move & resize by mouse");
  Control->SetLegendVisible(true);
  EXPECT_FALSE(Legend().isHidden());
  Control->SetLegendVisible(false);
  EXPECT_TRUE(Legend().isHidden());
}

TEST_F(LegendControlTest, ThePopupMenuOffersPaintOptionsAndDisplay) {
  QStringList texts;
  for (QAction* action : Legend().PopupMenu().actions()) texts << action->text();
  EXPECT_EQ(texts, QStringList({"Paint", "Options", "Display"}));
  int requests = 0;
  Legend().OnPaintReQuest = [&](TdgtDrawLegend&) { ++requests; };
  // Only the first action, Paint, is triggered, and it must reach OnPaintReQuest exactly once.
  Legend().PopupMenu().actions()[0]->trigger();
  EXPECT_EQ(requests, 1);
}

TEST_F(LegendControlTest, DraggingMovesOrResizesAndTellsTheTracker) {
  std::vector<QPoint> tracked;
  Legend().OnTrackerEvent = [&](TdgtDrawLegend&, Qt::KeyboardModifiers, const QPoint& p) { tracked.push_back(p); };
  // Pressing at (10, 10) and moving to (30, 40) shifts the legend by (20, 30), from (29, 29) to
  // (49, 59).
  Mouse(QEvent::MouseButtonPress, {10, 10});
  Mouse(QEvent::MouseMove, {30, 40});
  EXPECT_EQ(Legend().pos(), QPoint(49, 59));
  ASSERT_EQ(tracked.size(), 1u);
  // The tracker receives the mouse point in the parent's coordinates before the move: (29, 29) +
  // (30, 40) = (59, 69).
  EXPECT_EQ(tracked[0], QPoint(59, 69));
  Mouse(QEvent::MouseButtonRelease, {10, 10});
  EXPECT_EQ(Legend().DragMode(), ldmNone);

  // (155, 235) lies near the lower-right corner of the 160 x 240 legend, so this press resizes
  // instead of moving.
  Mouse(QEvent::MouseButtonPress, {155, 235});
  Mouse(QEvent::MouseMove, {195, 55});
  // Moving to (195, 55) adds 40 to the width and takes 180 from the height, giving 200 x 60 with
  // the top-left corner unchanged.
  EXPECT_EQ(Legend().geometry(), QRect(49, 59, 200, 60));
  Mouse(QEvent::MouseMove, {3, 4});
  // Moving to (3, 4) would give 8 x 9, but the size is held at 20 x 20.
  EXPECT_EQ(Legend().size(), QSize(20, 20));
  Mouse(QEvent::MouseButtonRelease, {3, 4});

  // With the control key held the legend stays.
  Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::ControlModifier);
  // A control-press enters its own mode, in which the following move leaves the geometry as it
  // was.
  EXPECT_EQ(Legend().DragMode(), ldmControlPress);
  Mouse(QEvent::MouseMove, {15, 15});
  EXPECT_EQ(Legend().geometry(), QRect(49, 59, 20, 20));
}

TEST_F(LegendControlTest, ThemeLayersFollowTheLayerManagersEvents) {
  TdgtLayerManagerNode& manager = Control->LayerManager();
  // Only this layer carries legend fields; the plain vector layer gets no legend, so the count
  // stays at 1.
  TLegendTestLayer layer(0x0107, {LegendField("Level=0", "dBm", {{"-70", Rust}})});
  TdgtLayerVector plain(nullptr);
  manager.OnLayerAdded(manager, layer);
  manager.OnLayerAdded(manager, plain);
  const TLegendsManager& legends = Legend().Manager();
  ASSERT_EQ(legends.Count(), 1);
  EXPECT_TRUE(IsLayerLegendVisible(&Control->View(), layer));
  EXPECT_FALSE(IsLayerLegendVisible(&Control->View(), plain));

  // A layer whose fields changed raises its node's change.
  layer.Fields.push_back(LegendField("Speed=3", "", {}));
  // After a second field is pushed, the change handler rebuilds the entries from the layer, so
  // there are now two.
  manager.LayerChangeHandler(layer, 0);
  EXPECT_EQ(legends.Legends(0).Entries().size(), 2u);

  // Removing the layer through the manager drops both its legend and its visibility.
  manager.OnLayerRemoving(manager, layer);
  EXPECT_EQ(legends.Count(), 0);
  EXPECT_FALSE(IsLayerLegendVisible(&Control->View(), layer));
}

TEST_F(LegendControlTest, WithoutAMapControlTheLegendFunctionsDoNothing) {
  TLegendTestLayer layer(0x0107, {LegendField("Level=0", "", {})});
  // Each function takes a null view without effect, and the index lookup answers -1.
  AddLayerLegend(nullptr, layer, true);
  MoveLayerLegend(nullptr, layer, 0);
  EXPECT_FALSE(IsLayerLegendVisible(nullptr, layer));
  EXPECT_EQ(IndexOfLayerLegend(nullptr, layer), -1);
  // Even with a real view, this test expects no index for the layer and an empty manager after the
  // removal.
  AddLayerLegend(&Control->View(), layer, true);
  EXPECT_EQ(IndexOfLayerLegend(&Control->View(), layer), -1);
  RemoveLayerLegend(&Control->View(), layer, true);
  EXPECT_EQ(Legend().Manager().Count(), 0);
}

// The legend lies at (8, 8) of the map area: its left edge is picture
// column 8, its first swatch's middle (30, 58) of the legend.
TEST_F(LegendControlTest, PicturesShowTheLegendWhileItIsShown) {
  TLegendTestLayer layer(0x0107, {LegendField("Level=0", "", {{"-70", Rust}})});
  AddLayerLegend(&Control->View(), layer, false);
  const QColor white(Qt::white);

  // While the legend is hidden, column 8 of the picture is plain map background.
  EXPECT_EQ(Control->RenderToBitmap().pixelColor(8, 100), white);
  Control->SetLegendVisible(true);
  QImage picture = Control->RenderToBitmap();
  // Column 8 is the legend's left edge, drawn in clRed; (38, 66) is the first swatch's middle (30,
  // 58) plus the legend's (8, 8) offset.
  EXPECT_EQ(picture.pixelColor(8, 100), ColorFromWin(clRed));
  EXPECT_EQ(picture.pixelColor(38, 66), ColorFromWin(Rust));
  // (158, 208) is (150, 200) inside the legend, where the white map shows through.
  EXPECT_EQ(picture.pixelColor(158, 208), white);

  // Its own colour only without the map's background.
  TdgtLegendOption option{"Legend", clRed, QFont(), clBlack, clYellow, true};
  Legend().ApplyOptions(option);
  EXPECT_EQ(Control->RenderToBitmap().pixelColor(158, 208), white);
  // With ParentBackground true the map still shows through; only with it false does the yellow
  // fill appear.
  option.ParentBackground = false;
  Legend().ApplyOptions(option);
  EXPECT_EQ(Control->RenderToBitmap().pixelColor(158, 208), ColorFromWin(clYellow));

  // The control paints itself through the same code.
  const QImage own = Legend().grab().toImage();
  // grab() renders the widget on its own, so the same points are checked in legend coordinates
  // without the (8, 8) offset.
  EXPECT_EQ(own.pixelColor(0, 100), ColorFromWin(clRed));
  EXPECT_EQ(own.pixelColor(30, 58), ColorFromWin(Rust));
  EXPECT_EQ(own.pixelColor(150, 200), ColorFromWin(clYellow));

  // After a move of 50 pixels to the right, the edge follows to column 58 and column 8 is white
  // again.
  Legend().move(Legend().pos() + QPoint(50, 0));
  picture = Control->RenderToBitmap();
  EXPECT_EQ(picture.pixelColor(58, 100), ColorFromWin(clRed));
  EXPECT_EQ(picture.pixelColor(8, 100), white);
  RemoveLayerLegend(&Control->View(), layer, false);
}

TEST_F(LegendControlTest, AnUnloadableEventPictureLeavesAWarningNotAFailure) {
  Legend().Manager().Events().AddEvent("Drop", "/nonexistent/drop.bmp");
  Legend().Manager().Events().SetVisible(true);
  Control->SetLegendVisible(true);
  QImage picture = Control->RenderToBitmap();
  // After two renders exactly one warning is kept, the picture keeps its 400 x 300 size, and the
  // legend frame is still drawn.
  picture = Control->RenderToBitmap();
  EXPECT_EQ(picture.size(), QSize(400, 300));
  EXPECT_EQ(picture.pixelColor(8, 100), ColorFromWin(clRed));
  ASSERT_EQ(Control->RenderWarnings().size(), 1u);
  EXPECT_NE(Control->RenderWarnings().back().find("Painting the legend"), std::string::npos);
}

}  // namespace
