/*
 * Tests the map control's mouse tools and their helpers. TMapControlTools receives button, move
 * and double-click calls for the current operator, keeps the rubber shape, pan offset and clicked
 * vertices between them, and acts through a TMapControlCommands object, which here records each
 * command. Separate tests cover the operator class table, the mapping of held keys to a
 * combination mode, wheel step accumulation and the painting of rubber shapes.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "display/MapControlTools.h"
#include "display/MouseOperators.h"
#include "display/ViewPortUnit.h"
#include "display/WheelAccumulator.h"
#include "geometry/DeviceGeometry.h"

namespace {

// Formats a point as "x,y" for the recorded command lines and failure messages.
std::string Text(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// Records every command as a line of text; the viewport is a real one.
class TRecordingCommands : public TMapControlCommands {
public:
  // A real viewport, so the tools can flip its buffers and ask it for measuring texts.
  TdgtViewPort& Viewport() override { return View; }
  void ZoomIn(const QPoint& p1, const QPoint& p2) override {
    Calls.push_back("ZoomIn " + Text(p1) + " " + Text(p2));
    // OnZoom runs inside the zoom, so a test can deliver a wheel message while one is still in
    // progress.
    if (OnZoom) OnZoom();
  }
  void ZoomOut(const QPoint& p) override {
    Calls.push_back("ZoomOut " + Text(p));
    if (OnZoom) OnZoom();
  }
  void Pan(const QPoint& p1, const QPoint& p2) override { Calls.push_back("Pan " + Text(p1) + " " + Text(p2)); }
  void RefreshView() override { Calls.push_back("RefreshView"); }
  // The hint is kept apart from Calls and its position ignored, so command lists hold no hint
  // text; only hiding shows in Calls.
  void ShowHint(const std::string& text, const QPoint&) override {
    Hint = text;
    HintVisible = true;
  }
  void HideHint() override {
    Calls.push_back("HideHint");
    HintVisible = false;
  }
  // OutlineExists decides whether held keys may combine a new shape with an existing selection.
  bool HasSelectionOutline() const override { return OutlineExists; }
  void SelectInside(const TSelectionShape& shape, TCombinationMode mode) override {
    Selections.push_back(shape);
    Modes.push_back(mode);
  }
  // Counts repaint requests, such as those made while panning.
  void Invalidate() override { ++Invalidations; }

  TdgtViewPort View;
  std::vector<std::string> Calls;
  std::string Hint;
  bool HintVisible = false;
  bool OutlineExists = false;
  std::vector<TSelectionShape> Selections;
  std::vector<TCombinationMode> Modes;
  int Invalidations = 0;
  std::function<void()> OnZoom;
};

class MapControlToolsTest : public ::testing::Test {
protected:
  // One full left-button drag with the given operator: press, a single move, and release with the
  // keys.
  void Drag(TMouseOperator op, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Tools.SetOperator(op);
    Tools.MouseDown(Qt::LeftButton, from);
    Tools.MouseMove(to);
    Tools.MouseUp(Qt::LeftButton, keys, to);
  }
  // Clicks each point, then double clicks where the last click was.
  void Clicks(TMouseOperator op, const std::vector<QPoint>& points, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Tools.SetOperator(op);
    for (const QPoint& P : points) {
      Tools.MouseDown(Qt::LeftButton, P);
      Tools.MouseUp(Qt::LeftButton, keys, P);
    }
    // points must not be empty, since the double click goes to its last point.
    Tools.DoubleClick(Qt::LeftButton, keys, points.back());
  }

  TRecordingCommands Commands;
  // Declared after Commands, so the recorder is constructed before the tools that are given it.
  TMapControlTools Tools{Commands};
};

TEST(MouseOperatorsTest, OperatorClassesInValueOrder) {
  // Values 0 to 28; the class table of the map control.
  const TOperatorClass Expected[MouseOperatorCount] = {
      ocLayers,     ocSelect,     ocNavigation, ocCreation,   ocCreation, ocCreation, ocCreation, ocCreation,
      ocCreation,   ocCreation,   ocCreation,   ocCreation,   ocCreation, ocCreation, ocCreation, ocCreation,
      ocNavigation, ocNavigation, ocNavigation, ocNavigation, ocLayers,   ocShapes,   ocShapes,   ocShapes,
      ocShapes,     ocShapes,     ocShapes,     ocShapes,     ocShapes};
  // Pins the enum values at the table's group boundaries, so a change in the enum breaks the build
  // before the rows go out of line.
  static_assert(mpZoomIn == 16 && mpRotateTest == 20 && mpM_Distance == 21 && mpS_Polygon == 28);
  for (int Op = 0; Op < MouseOperatorCount; ++Op) {
    EXPECT_EQ(OperatorClass(uint8_t(Op)), Expected[Op]) << Op;
    // The top bit, 0x80, is ignored when classing an operator, and values from 29 up throw
    // ERangeError even with it set.
    EXPECT_EQ(OperatorClass(uint8_t(Op | 0x80)), Expected[Op]) << "top bit set on " << Op;
  }
  EXPECT_THROW(OperatorClass(29), ERangeError);
  EXPECT_THROW(OperatorClass(0x80 | 29), ERangeError);
}

TEST(MouseOperatorsTest, CombinationModeFromModifierKeys) {
  const Qt::KeyboardModifiers Shift = Qt::ShiftModifier, Alt = Qt::AltModifier, Ctrl = Qt::ControlModifier;
  // Shift alone unions, Shift with Alt intersects whatever Control does, Shift with Control
  // excludes, Alt without Shift takes the difference and Control alone replaces; with no outline
  // every combination replaces.
  const struct {
    Qt::KeyboardModifiers Keys;
    TCombinationMode Mode;
  } Cases[] = {{Qt::NoModifier, cmReplace},   {Shift, cmUnion},
               {Shift | Alt, cmIntersection}, {Shift | Ctrl, cmExclusiveOr},
               {Alt, cmDifference},           {Ctrl, cmReplace},
               {Alt | Ctrl, cmDifference},    {Shift | Alt | Ctrl, cmIntersection}};
  for (const auto& Case : Cases) {
    EXPECT_EQ(SelectionCombination(Case.Keys, true), Case.Mode) << Case.Keys.toInt();
    EXPECT_EQ(SelectionCombination(Case.Keys, false), cmReplace) << "no outline, keys " << Case.Keys.toInt();
  }
}

// Deltas add up, and each message zooms at most once at the mouse however many whole 120 steps it
// holds; the whole steps are taken off and the remainder keeps its sign: -250 loses two steps and
// keeps -10, while 100 then -300 sums to -200, zooms out once and keeps -80.
TEST(WheelAccumulatorTest, WholeStepsZoomOncePerMessageAtTheMouse) {
  const QPoint Mouse(50, 60);
  const struct {
    std::vector<int> Deltas;
    std::vector<std::string> ZoomAfterEach;  // the zoom each message makes, or none
    int Remainder;
  } Cases[] = {
      {{120}, {"ZoomIn 50,60 50,60"}, 0},
      {{-120}, {"ZoomOut 50,60"}, 0},
      {{60, 60}, {"", "ZoomIn 50,60 50,60"}, 0},
      {{360}, {"ZoomIn 50,60 50,60"}, 0},
      {{-250}, {"ZoomOut 50,60"}, -10},
      {{100, -300}, {"", "ZoomOut 50,60"}, -80},
      {{-60, 180}, {"", "ZoomIn 50,60 50,60"}, 0},
      {{119, -119}, {"", ""}, 0},
  };
  for (const auto& Case : Cases) {
    TRecordingCommands Commands;
    TWheelAccumulator Wheel;
    std::vector<std::string> Expected;
    for (size_t i = 0; i < Case.Deltas.size(); ++i) {
      // Every message is reported as handled, whether it zooms or not.
      EXPECT_EQ(Wheel.Wheel(Case.Deltas[i], Qt::NoModifier, true, Mouse, Commands), 1);
      if (!Case.ZoomAfterEach[i].empty()) Expected.push_back(Case.ZoomAfterEach[i]);
      EXPECT_EQ(Commands.Calls, Expected) << "message " << i << " of case starting " << Case.Deltas[0];
    }
    EXPECT_EQ(Wheel.Remainder(), Case.Remainder) << Case.Deltas[0];
  }
}

TEST(WheelAccumulatorTest, ModifiersOutsideAndReentryDropTheDelta) {
  TRecordingCommands Commands;
  TWheelAccumulator Wheel;
  // With Control or Shift held the message is taken but its delta is dropped; with the third
  // argument false it is not taken at all.
  EXPECT_EQ(Wheel.Wheel(120, Qt::ControlModifier, true, {}, Commands), 1);
  EXPECT_EQ(Wheel.Wheel(120, Qt::ShiftModifier, true, {}, Commands), 1);
  EXPECT_EQ(Wheel.Wheel(120, Qt::NoModifier, false, {}, Commands), 0);
  EXPECT_TRUE(Commands.Calls.empty());
  EXPECT_EQ(Wheel.Remainder(), 0);

  // A wheel message delivered while the zoom repaints is taken but ignored.
  Commands.OnZoom = [&] { EXPECT_EQ(Wheel.Wheel(-120, Qt::NoModifier, true, {}, Commands), 1); };
  Wheel.Wheel(120, Qt::NoModifier, true, {}, Commands);
  EXPECT_EQ(Commands.Calls, std::vector<std::string>{"ZoomIn 0,0 0,0"});
  Commands.OnZoom = nullptr;
  // The wheel works normally again once the zoom has returned.
  Wheel.Wheel(-120, Qt::NoModifier, true, {}, Commands);
  EXPECT_EQ(Commands.Calls.back(), "ZoomOut 0,0");
}

TEST_F(MapControlToolsTest, ZoomToolsActOnLeftButtonRelease) {
  // mpZoomWin ignores a drag whose width is 10 pixels or less, but 11 wide passes even at 5 high;
  // mpZoomIn zooms from press to release point even without moving, and mpZoomOut zooms at the
  // release point.
  const struct {
    TMouseOperator Op;
    QPoint To;
    std::vector<std::string> Calls;
  } Cases[] = {
      {mpZoomWin, {110, 150}, {}},  // 10 pixels wide: a slip
      {mpZoomWin, {90, 150}, {}},
      {mpZoomWin, {111, 105}, {"ZoomIn 100,100 111,105"}},
      {mpZoomWin, {89, 150}, {"ZoomIn 100,100 89,150"}},
      {mpZoomIn, {100, 100}, {"ZoomIn 100,100 100,100"}},
      {mpZoomIn, {104, 150}, {"ZoomIn 100,100 104,150"}},
      {mpZoomOut, {140, 130}, {"ZoomOut 140,130"}},
  };
  for (const auto& Case : Cases) {
    Commands.Calls.clear();
    Drag(Case.Op, {100, 100}, Case.To);
    EXPECT_EQ(Commands.Calls, Case.Calls) << int(Case.Op) << " to " << Text(Case.To);
    // Each release clears the rubber shape.
    EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::None);
  }

  // The rubber rectangle follows the mouse while the button is held.
  Tools.MouseDown(Qt::LeftButton, {10, 20});
  Tools.MouseMove({40, 5});
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::Rectangle);
  EXPECT_EQ(Tools.Rubber().Points, (QPolygon{QPoint(10, 20), QPoint(40, 5)}));
  EXPECT_EQ(Tools.Rubber().Style, Qt::DotLine);
  EXPECT_EQ(Tools.Rubber().Colour, QColor(0, 150, 225));
  // Cancel drops the unfinished drag so the next part starts clean.
  Tools.Cancel();

  // Other buttons do nothing.
  Commands.Calls.clear();
  Tools.SetOperator(mpZoomIn);
  // A right-button press and release return true yet issue no command and draw no rubber.
  EXPECT_TRUE(Tools.MouseDown(Qt::RightButton, {1, 1}));
  Tools.MouseMove({50, 50});
  EXPECT_TRUE(Tools.MouseUp(Qt::RightButton, Qt::NoModifier, {50, 50}));
  EXPECT_TRUE(Commands.Calls.empty());
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::None);
}

TEST_F(MapControlToolsTest, PanFollowsTheMouseThenPansOnRelease) {
  // The shifted picture comes from the display buffer, so a pan starts by
  // flipping the latest drawing into it.
  Commands.View.DrawBuffer().fill(Qt::red);
  Commands.View.DisplayBuffer().fill(Qt::white);
  Tools.SetOperator(mpPan);
  Tools.MouseDown(Qt::LeftButton, {100, 100});
  // The draw buffer was red and the display buffer white, so red here after the press shows the
  // flip happened.
  EXPECT_EQ(Commands.View.DisplayBuffer().pixelColor(5, 5), QColor(Qt::red));
  EXPECT_TRUE(Tools.Dragging());

  Tools.MouseMove({130, 80});
  // PanOffset is the mouse minus the press point: (130, 80) - (100, 100) = (30, -20).
  EXPECT_EQ(Tools.PanOffset(), QPoint(30, -20));
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::Line);
  EXPECT_EQ(Tools.Rubber().Points, (QPolygon{QPoint(100, 100), QPoint(130, 80)}));
  EXPECT_GT(Commands.Invalidations, 0);
  EXPECT_TRUE(Commands.Calls.empty()) << "the view itself moves only on release";

  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {140, 90});
  // The pan runs from the press to the release point, not to the last move, and then the view is
  // refreshed.
  EXPECT_EQ(Commands.Calls, (std::vector<std::string>{"Pan 100,100 140,90", "RefreshView"}));
  EXPECT_EQ(Tools.PanOffset(), QPoint(0, 0));
  EXPECT_FALSE(Tools.Dragging());
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::None);

  // Abandoned by a change of operator: no pan, the picture goes back.
  Commands.Calls.clear();
  Tools.MouseDown(Qt::LeftButton, {10, 10});
  Tools.MouseMove({60, 10});
  // Changing operator mid-drag resets the offset, and the later release issues no pan.
  Tools.SetOperator(mpZoomIn);
  EXPECT_EQ(Tools.PanOffset(), QPoint(0, 0));
  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {60, 10});
  EXPECT_TRUE(Commands.Calls.empty());
}

TEST_F(MapControlToolsTest, MeasuringHintsShownWhileDraggingAndHiddenAfter) {
  // Without an extent the texts speak in pixels: a 30-40-50 triangle.
  Tools.SetOperator(mpM_Distance);
  Tools.MouseDown(Qt::LeftButton, {10, 10});
  // No hint appears at the press, only once the mouse moves.
  EXPECT_FALSE(Commands.HintVisible);
  Tools.MouseMove({40, 50});
  EXPECT_TRUE(Commands.HintVisible);
  // The hint text comes from the viewport's own DistanceText for press and mouse points; the 30 by
  // 40 drag is 50 pixels long.
  EXPECT_EQ(Commands.Hint, Commands.View.DistanceText({10, 10}, {40, 50}));
  EXPECT_NE(Commands.Hint.find("D:     50"), std::string::npos) << Commands.Hint;
  EXPECT_EQ(Tools.Rubber().Colour, QColor(Qt::black));
  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {40, 50});
  EXPECT_FALSE(Commands.HintVisible);
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::None);

  Tools.SetOperator(mpM_Area);
  Tools.MouseDown(Qt::LeftButton, {10, 10});
  Tools.MouseMove({40, 50});
  // The area tool measures the rectangle between press and mouse: 30 x 40 = 1200.
  EXPECT_NE(Commands.Hint.find("A:   1200"), std::string::npos) << Commands.Hint;
  EXPECT_EQ(Tools.Rubber().Style, Qt::DashDotLine);
  // A change of tool hides the text too.
  Tools.SetOperator(mpPan);
  EXPECT_FALSE(Commands.HintVisible);
}

TEST_F(MapControlToolsTest, PathLengthFollowsClicksAndEndsOnDoubleClick) {
  Tools.SetOperator(mpM_PolyDist);
  Tools.MouseDown(Qt::LeftButton, {0, 0});
  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {0, 0});
  Tools.MouseDown(Qt::LeftButton, {30, 40});
  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {30, 40});
  Tools.MouseMove({30, 100});  // 50 clicked, 60 to the mouse
  EXPECT_EQ(Commands.Hint, "D:    110");
  EXPECT_EQ(Tools.Rubber().Points, (QPolygon{QPoint(0, 0), QPoint(30, 40), QPoint(30, 100)}));

  // The double click ends the path and empties the vertices.
  Tools.DoubleClick(Qt::LeftButton, Qt::NoModifier, {30, 40});
  EXPECT_FALSE(Commands.HintVisible);
  EXPECT_TRUE(Tools.Vertices().isEmpty());
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::None);
  // A plain move starts nothing.
  Tools.MouseMove({5, 5});
  EXPECT_FALSE(Commands.HintVisible);
}

TEST_F(MapControlToolsTest, DragShapesCountOnlyWhenLargeEnough) {
  // Small is one pixel short of MinDragPixels: a rectangle needs both width and height of at least
  // MinDragPixels, and a circle drag of MinDragPixels along one axis counts while one less does
  // not.
  const int Small = MinDragPixels - 1, Large = MinDragPixels;
  const struct {
    TMouseOperator Op;
    QPoint To;
    bool Counts;
  } Cases[] = {
      {mpS_Rectangle, {10 + Small, 10 + 40}, false},
      {mpS_Rectangle, {10 + 40, 10 - Small}, false},
      {mpS_Rectangle, {10 + Large, 10 - Large}, true},
      {mpS_Circle, {10 + Small, 10}, false},
      {mpS_Circle, {10, 10 + Large}, true},
  };
  for (const auto& Case : Cases) {
    Commands.Selections.clear();
    Drag(Case.Op, {10, 10}, Case.To);
    ASSERT_EQ(Commands.Selections.size(), Case.Counts ? 1u : 0u) << int(Case.Op) << " to " << Text(Case.To);
    if (Case.Counts) {
      EXPECT_EQ(Commands.Selections[0].Kind,
                Case.Op == mpS_Circle ? TSelectionShapeKind::Circle : TSelectionShapeKind::Rectangle);
      // A counted shape is handed over as its press and release points.
      EXPECT_EQ(Commands.Selections[0].Points, (QPolygon{QPoint(10, 10), Case.To}));
    }
  }

  // The circle's rubber has the drag's length as radius.
  Tools.SetOperator(mpS_Circle);
  Tools.MouseDown(Qt::LeftButton, {10, 10});
  Tools.MouseMove({13, 14});
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::Circle);
  // The drag (3, 4) from the centre is 5 long, which becomes the rubber circle's radius.
  EXPECT_EQ(Tools.Rubber().Radius, 5);
}

TEST_F(MapControlToolsTest, OutlinesNeedThreeVertices) {
  // Two clicked vertices make no outline: the double click selects nothing and clears the rubber.
  Clicks(mpS_Polygon, {{0, 0}, {50, 0}});
  EXPECT_TRUE(Commands.Selections.empty());
  EXPECT_EQ(Tools.Rubber().Kind, TRubberKind::None);

  Clicks(mpS_Polygon, {{0, 0}, {50, 0}, {50, 50}});
  ASSERT_EQ(Commands.Selections.size(), 1u);
  EXPECT_EQ(Commands.Selections[0].Kind, TSelectionShapeKind::Polygon);
  // The double click on the last vertex adds no fourth point.
  EXPECT_EQ(Commands.Selections[0].Points, (QPolygon{QPoint(0, 0), QPoint(50, 0), QPoint(50, 50)}));

  // Free hand: the press and every move while the button is held.
  Commands.Selections.clear();
  // mpS_Point traces free hand; a press with one move gives only two points, so nothing is
  // selected.
  Tools.SetOperator(mpS_Point);
  Tools.MouseDown(Qt::LeftButton, {0, 0});
  Tools.MouseMove({20, 0});
  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {20, 0});
  EXPECT_TRUE(Commands.Selections.empty());
  Tools.MouseDown(Qt::LeftButton, {0, 0});
  Tools.MouseMove({20, 0});
  Tools.MouseMove({20, 20});
  // A press and two moves give three points, enough for a selection.
  EXPECT_EQ(Tools.Rubber().Points.size(), 3);
  Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {20, 20});
  ASSERT_EQ(Commands.Selections.size(), 1u);
  EXPECT_EQ(Commands.Selections[0].Points, (QPolygon{QPoint(0, 0), QPoint(20, 0), QPoint(20, 20)}));
}

TEST_F(MapControlToolsTest, HeldKeysCombineWithAnExistingOutline) {
  // This first drag has no outline to combine with, so Shift still replaces.
  Drag(mpS_Rectangle, {0, 0}, {20, 20}, Qt::ShiftModifier);
  Commands.OutlineExists = true;
  Drag(mpS_Rectangle, {0, 0}, {20, 20}, Qt::ShiftModifier);
  Drag(mpS_Circle, {0, 0}, {20, 20}, Qt::AltModifier);
  Clicks(mpS_Polygon, {{0, 0}, {50, 0}, {50, 50}}, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Commands.Modes, (std::vector<TCombinationMode>{cmReplace, cmUnion, cmDifference, cmExclusiveOr}));
}

TEST_F(MapControlToolsTest, LayerAndDesignerOperatorsAreNotHandledHere) {
  // For these operators every mouse call returns false and the tools start no drag.
  for (TMouseOperator Op : {mpNone, mpSelect, mpLine, mpAmpereMeter, mpRotateTest}) {
    Tools.SetOperator(Op);
    EXPECT_FALSE(Tools.HandlesOperator()) << int(Op);
    EXPECT_FALSE(Tools.MouseDown(Qt::LeftButton, {0, 0})) << int(Op);
    EXPECT_FALSE(Tools.MouseMove({30, 30})) << int(Op);
    EXPECT_FALSE(Tools.MouseUp(Qt::LeftButton, Qt::NoModifier, {30, 30})) << int(Op);
    EXPECT_FALSE(Tools.DoubleClick(Qt::LeftButton, Qt::NoModifier, {30, 30})) << int(Op);
    EXPECT_FALSE(Tools.Dragging());
  }
  EXPECT_TRUE(Commands.Calls.empty());
  EXPECT_EQ(Commands.Invalidations, 0);
}

TEST(RubberShapeTest, PaintsTheOutlineOnly) {
  QImage Image(60, 40, QImage::Format_RGB32);
  const QColor White(Qt::white), Blue(0, 150, 225);

  Image.fill(White);
  {
    QPainter Canvas(&Image);
    // The line covers its first point and its middle, while the pixel just below stays white.
    PaintRubber(Canvas,
                TRubberShape{TRubberKind::Line, QPolygon{QPoint(5, 10), QPoint(45, 10)}, 0, Qt::SolidLine, Blue});
  }
  EXPECT_EQ(Image.pixelColor(5, 10), Blue);
  EXPECT_EQ(Image.pixelColor(25, 10), Blue);
  EXPECT_EQ(Image.pixelColor(25, 11), White);

  // A solid rectangle's edges pass through both corners, the inside stays.
  Image.fill(White);
  {
    QPainter Canvas(&Image);
    // The two points are opposite corners given in either order, and only the edges are painted.
    PaintRubber(Canvas, TRubberShape{TRubberKind::Rectangle, QPolygon{QPoint(30, 30), QPoint(10, 5)}, 0, Qt::SolidLine,
                                     Qt::black});
  }
  for (const QPoint P : {QPoint(10, 5), QPoint(30, 30), QPoint(20, 5), QPoint(10, 20), QPoint(30, 20)})
    EXPECT_EQ(Image.pixelColor(P), QColor(Qt::black)) << Text(P);
  for (const QPoint P : {QPoint(20, 20), QPoint(31, 20), QPoint(20, 31), QPoint(9, 20)})
    EXPECT_EQ(Image.pixelColor(P), White) << Text(P);

  // Dots: some pixels of the edge, none inside.
  Image.fill(White);
  {
    QPainter Canvas(&Image);
    PaintRubber(Canvas,
                TRubberShape{TRubberKind::Rectangle, QPolygon{QPoint(10, 5), QPoint(50, 30)}, 0, Qt::DotLine, Blue});
  }
  int OnEdge = 0;
  // On the top edge a dotted pen paints more than 5 but fewer than all 41 pixels from x 10 to 50.
  for (int X = 10; X <= 50; ++X) OnEdge += Image.pixelColor(X, 5) == Blue;
  EXPECT_GT(OnEdge, 5);
  EXPECT_LT(OnEdge, 41);
  EXPECT_EQ(Image.pixelColor(30, 18), White);

  Image.fill(White);
  {
    QPainter Canvas(&Image);
    // A circle takes its centre from the first point and its radius from Radius: (40, 20) and (30,
    // 10) lie 10 away on the outline, and the centre stays white.
    PaintRubber(Canvas, TRubberShape{TRubberKind::Circle, QPolygon{QPoint(30, 20)}, 10, Qt::SolidLine, Qt::black});
  }
  EXPECT_EQ(Image.pixelColor(40, 20), QColor(Qt::black));
  EXPECT_EQ(Image.pixelColor(30, 10), QColor(Qt::black));
  EXPECT_EQ(Image.pixelColor(30, 20), White);
}

}  // namespace
