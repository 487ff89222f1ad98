/*
 * Turns the control's mouse events into navigation, measuring and selection-by-shape actions.
 * MouseDown starts a drag for the drag tools or adds a vertex for the click-by-click tools.
 * MouseMove updates the rubber, the pan offset or the hint. MouseUp or a double click then
 * finishes the gesture and calls the matching command. Reset clears the drag state before any
 * command runs, and asks for a paint only when something was drawn. SetOperator and Cancel abandon
 * the gesture in progress.
 */
#include "display/MapControlTools.h"

#include <cstdlib>
#include <span>
#include <utility>

#include "display/ViewPortUnit.h"
#include "geometry/DeviceGeometry.h"

namespace {

// Tools that collect vertices click by click and end with a double click.
bool ClicksVertices(TMouseOperator op) { return op == mpM_PolyDist || op == mpS_Polygon; }

// Tools that act on a left-button drag.
bool Drags(TMouseOperator op) {
  switch (op) {
    case mpPan:
    case mpZoomIn:
    case mpZoomOut:
    case mpZoomWin:
    case mpM_Distance:
    case mpM_Area:
    case mpS_Point:
    case mpS_Rectangle:
    case mpS_Circle:
      return true;
    default:
      return false;
  }
}

// Both clicked and free-hand polygons need three points; with fewer, the gesture ends without a
// selection.
constexpr int MinOutlineVertices = 3;

}  // namespace

void TMapControlTools::SetOperator(TMouseOperator value) {
  // Setting the same operator again keeps the gesture in progress.
  if (value == FOperator) return;
  Cancel();
  FOperator = value;
}

bool TMapControlTools::HandlesOperator() const {
  const TOperatorClass Class = OperatorClass(FOperator);
  return Class == ocNavigation || Class == ocShapes;
}

bool TMapControlTools::MouseDown(Qt::MouseButton button, const QPoint& p) {
  if (!HandlesOperator()) return false;
  // Other buttons are answered as handled but do nothing.
  if (button != Qt::LeftButton) return true;
  if (Drags(FOperator))
    StartDrag(p);
  else if (ClicksVertices(FOperator))
    AddVertex(p);
  return true;
}

bool TMapControlTools::MouseMove(const QPoint& p) {
  if (!HandlesOperator()) return false;
  // A running drag comes first; otherwise a polyline tool with at least one vertex makes the
  // rubber follow the pointer.
  if (FDragging)
    Drag(p);
  else if (ClicksVertices(FOperator) && !FVertices.isEmpty())
    FollowVertices(p);
  return true;
}

bool TMapControlTools::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p) {
  if (!HandlesOperator()) return false;
  if (button == Qt::LeftButton && FDragging) EndDrag(keys, p);
  return true;
}

bool TMapControlTools::DoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p) {
  // For tools that do not click vertices, the double click stands in for the second press and so
  // starts a drag like MouseDown.
  if (!ClicksVertices(FOperator)) return MouseDown(button, p);
  if (button == Qt::LeftButton) EndVertices(keys);
  return true;
}

void TMapControlTools::Cancel() {
  HideHint();
  Reset();
}

void TMapControlTools::StartDrag(const QPoint& p) {
  FDragging = true;
  FDown = p;
  // Line and rectangle rubbers start as two equal points; each Drag replaces the second with the
  // pointer.
  const QPolygon Both{p, p};
  switch (FOperator) {
    case mpPan:
      // The shifted picture comes from the display buffer: bring it up to date.
      FCommands.Viewport().Flip();
      SetRubber(TRubberKind::Line, Both, Qt::SolidLine, NavigationRubberColour);
      break;
    case mpZoomIn:
    case mpZoomOut:
    case mpZoomWin:
      SetRubber(TRubberKind::Rectangle, Both, Qt::DotLine, NavigationRubberColour);
      break;
    case mpM_Distance:
      SetRubber(TRubberKind::Line, Both, Qt::SolidLine, ShapeRubberColour);
      break;
    case mpM_Area:
    case mpS_Rectangle:
      SetRubber(TRubberKind::Rectangle, Both, Qt::DashDotLine, ShapeRubberColour);
      break;
    case mpS_Circle:
      // The circle rubber starts with radius 0, and Drag sets the radius from the press point.
      SetRubber(TRubberKind::Circle, QPolygon{p}, Qt::SolidLine, ShapeRubberColour);
      break;
    case mpS_Point:
      // Free-hand point selection keeps every dragged position as a vertex, starting with the
      // press.
      FVertices = QPolygon{p};
      SetRubber(TRubberKind::Polyline, FVertices, Qt::SolidLine, ShapeRubberColour);
      break;
    default:
      break;
  }
}

void TMapControlTools::Drag(const QPoint& p) {
  switch (FOperator) {
    case mpPan:
      FPanOffset = p - FDown;
      break;
    case mpM_Distance:
      ShowHint(FCommands.Viewport().DistanceText(FDown, p), p);
      break;
    case mpM_Area:
      ShowHint(FCommands.Viewport().AreaText(FDown, p), p);
      break;
    case mpS_Circle:
      // Radius in device pixels from the press point to the pointer.
      FRubber.Radius = IDistance(FDown.x(), FDown.y(), p.x(), p.y());
      break;
    case mpS_Point:
      FVertices << p;
      FRubber.Points = FVertices;
      break;
    default:
      break;
  }
  // Done after the switch for any line or rectangle rubber, so the zoom tools, which have no case
  // above, also follow the pointer here.
  if (FRubber.Kind == TRubberKind::Line || FRubber.Kind == TRubberKind::Rectangle) FRubber.Points = QPolygon{FDown, p};
  FCommands.Invalidate();
}

void TMapControlTools::EndDrag(Qt::KeyboardModifiers keys, const QPoint& p) {
  // Copied before Reset clears them, since the commands below need the operator, press point and
  // drawn vertices.
  const TMouseOperator Op = FOperator;
  const QPoint Down = FDown;
  const QPolygon Drawn = std::exchange(FVertices, {});
  // The rubber goes before any command repaints the view.
  Reset();
  switch (Op) {
    case mpPan:
      FCommands.Pan(Down, p);
      // Pan does not repaint by itself, so the view is refreshed here.
      FCommands.RefreshView();
      break;
    case mpZoomIn:
      FCommands.ZoomIn(Down, p);
      break;
    case mpZoomOut:
      FCommands.ZoomOut(p);
      break;
    case mpZoomWin:
      // Only the horizontal extent is tested: a drag 10 pixels wide and 200 tall is taken as a
      // slip and zooms nothing.
      if (std::abs(p.x() - Down.x()) > MinZoomWindowWidth) FCommands.ZoomIn(Down, p);
      break;
    case mpM_Distance:
    case mpM_Area:
      HideHint();
      break;
    case mpS_Rectangle:
      if (CheckRectSize(Down, p)) Select(TSelectionShapeKind::Rectangle, QPolygon{Down, p}, keys);
      break;
    case mpS_Circle:
      if (CheckCircleSize(Down, p)) Select(TSelectionShapeKind::Circle, QPolygon{Down, p}, keys);
      break;
    case mpS_Point:
      if (Drawn.size() >= MinOutlineVertices) Select(TSelectionShapeKind::Polygon, Drawn, keys);
      break;
    default:
      break;
  }
}

// The new vertex is also passed as the pointer position, so the rubber ends at it until the mouse
// moves.
void TMapControlTools::AddVertex(const QPoint& p) {
  FVertices << p;
  FollowVertices(p);
}

void TMapControlTools::FollowVertices(const QPoint& p) {
  // The path is the clicked vertices plus the pointer, so the rubber and the measured length
  // include the segment still being placed.
  QPolygon Path = FVertices;
  Path << p;
  if (FOperator == mpM_PolyDist) {
    ShowHint(FCommands.Viewport().PathLengthText(std::span<const QPoint>(Path.constData(), size_t(Path.size()))), p);
  }
  SetRubber(TRubberKind::Polyline, std::move(Path), Qt::SolidLine, ShapeRubberColour);
  FCommands.Invalidate();
}

void TMapControlTools::EndVertices(Qt::KeyboardModifiers keys) {
  // The gesture ends with the vertices clicked so far; for the distance tool this only hides the
  // hint and clears the rubber.
  const QPolygon Clicked = std::exchange(FVertices, {});
  HideHint();
  Reset();
  if (FOperator == mpS_Polygon && Clicked.size() >= MinOutlineVertices)
    Select(TSelectionShapeKind::Polygon, Clicked, keys);
}

void TMapControlTools::SetRubber(TRubberKind kind, QPolygon points, Qt::PenStyle style, const QColor& colour,
                                 int radius) {
  FRubber = TRubberShape{kind, std::move(points), radius, style, colour};
}

void TMapControlTools::ShowHint(const std::string& text, const QPoint& near) {
  FCommands.ShowHint(text, near);
  FHintShown = true;
}

void TMapControlTools::HideHint() {
  // Hides only a hint this object showed, so a hint the control shows for others is left alone.
  if (!FHintShown) return;
  FHintShown = false;
  FCommands.HideHint();
}

void TMapControlTools::Select(TSelectionShapeKind kind, const QPolygon& points, Qt::KeyboardModifiers keys) {
  // The combination mode depends on the modifier keys and on whether an outline exists to combine
  // with.
  FCommands.SelectInside(TSelectionShape{kind, points}, SelectionCombination(keys, FCommands.HasSelectionOutline()));
}

void TMapControlTools::Reset() {
  // Checked before clearing, so a paint is asked for only when a rubber or a pan offset was on
  // screen.
  const bool Drawn = FRubber.Kind != TRubberKind::None || !FPanOffset.isNull();
  FDragging = false;
  FPanOffset = QPoint();
  FVertices.clear();
  FRubber = TRubberShape{};
  if (Drawn) FCommands.Invalidate();
}
