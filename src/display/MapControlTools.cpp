#include "display/MapControlTools.h"

#include <cstdlib>
#include <span>
#include <utility>

#include "display/ViewPortUnit.h"
#include "geometry/DeviceGeometry.h"

namespace {

// Tools that collect vertices click by click and end with a double click.
bool ClicksVertices(TMouseOperator Op) { return Op == mpM_PolyDist || Op == mpS_Polygon; }

// Tools that act on a left-button drag.
bool Drags(TMouseOperator Op) {
  switch (Op) {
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

constexpr int MinOutlineVertices = 3;

}  // namespace

void TMapControlTools::SetOperator(TMouseOperator Value) {
  if (Value == FOperator) return;
  Cancel();
  FOperator = Value;
}

bool TMapControlTools::HandlesOperator() const {
  const TOperatorClass Class = OperatorClass(FOperator);
  return Class == ocNavigation || Class == ocShapes;
}

bool TMapControlTools::MouseDown(Qt::MouseButton Button, const QPoint& P) {
  if (!HandlesOperator()) return false;
  if (Button != Qt::LeftButton) return true;
  if (Drags(FOperator))
    StartDrag(P);
  else if (ClicksVertices(FOperator))
    AddVertex(P);
  return true;
}

bool TMapControlTools::MouseMove(const QPoint& P) {
  if (!HandlesOperator()) return false;
  if (FDragging)
    Drag(P);
  else if (ClicksVertices(FOperator) && !FVertices.isEmpty())
    FollowVertices(P);
  return true;
}

bool TMapControlTools::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Keys, const QPoint& P) {
  if (!HandlesOperator()) return false;
  if (Button == Qt::LeftButton && FDragging) EndDrag(Keys, P);
  return true;
}

bool TMapControlTools::DoubleClick(Qt::MouseButton Button, Qt::KeyboardModifiers Keys, const QPoint& P) {
  if (!ClicksVertices(FOperator)) return MouseDown(Button, P);
  if (Button == Qt::LeftButton) EndVertices(Keys);
  return true;
}

void TMapControlTools::Cancel() {
  HideHint();
  Reset();
}

void TMapControlTools::StartDrag(const QPoint& P) {
  FDragging = true;
  FDown = P;
  const QPolygon Both{P, P};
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
      SetRubber(TRubberKind::Circle, QPolygon{P}, Qt::SolidLine, ShapeRubberColour);
      break;
    case mpS_Point:
      FVertices = QPolygon{P};
      SetRubber(TRubberKind::Polyline, FVertices, Qt::SolidLine, ShapeRubberColour);
      break;
    default:
      break;
  }
}

void TMapControlTools::Drag(const QPoint& P) {
  switch (FOperator) {
    case mpPan:
      FPanOffset = P - FDown;
      break;
    case mpM_Distance:
      ShowHint(FCommands.Viewport().DistanceText(FDown, P), P);
      break;
    case mpM_Area:
      ShowHint(FCommands.Viewport().AreaText(FDown, P), P);
      break;
    case mpS_Circle:
      FRubber.Radius = IDistance(FDown.x(), FDown.y(), P.x(), P.y());
      break;
    case mpS_Point:
      FVertices << P;
      FRubber.Points = FVertices;
      break;
    default:
      break;
  }
  if (FRubber.Kind == TRubberKind::Line || FRubber.Kind == TRubberKind::Rectangle) FRubber.Points = QPolygon{FDown, P};
  FCommands.Invalidate();
}

void TMapControlTools::EndDrag(Qt::KeyboardModifiers Keys, const QPoint& P) {
  const TMouseOperator Op = FOperator;
  const QPoint Down = FDown;
  const QPolygon Drawn = std::exchange(FVertices, {});
  // The rubber goes before any command repaints the view.
  Reset();
  switch (Op) {
    case mpPan:
      FCommands.Pan(Down, P);
      FCommands.RefreshView();
      break;
    case mpZoomIn:
      FCommands.ZoomIn(Down, P);
      break;
    case mpZoomOut:
      FCommands.ZoomOut(P);
      break;
    case mpZoomWin:
      if (std::abs(P.x() - Down.x()) > MinZoomWindowWidth) FCommands.ZoomIn(Down, P);
      break;
    case mpM_Distance:
    case mpM_Area:
      HideHint();
      break;
    case mpS_Rectangle:
      if (CheckRectSize(Down, P)) Select(TSelectionShapeKind::Rectangle, QPolygon{Down, P}, Keys);
      break;
    case mpS_Circle:
      if (CheckCircleSize(Down, P)) Select(TSelectionShapeKind::Circle, QPolygon{Down, P}, Keys);
      break;
    case mpS_Point:
      if (Drawn.size() >= MinOutlineVertices) Select(TSelectionShapeKind::Polygon, Drawn, Keys);
      break;
    default:
      break;
  }
}

void TMapControlTools::AddVertex(const QPoint& P) {
  FVertices << P;
  FollowVertices(P);
}

void TMapControlTools::FollowVertices(const QPoint& P) {
  QPolygon Path = FVertices;
  Path << P;
  if (FOperator == mpM_PolyDist) {
    ShowHint(FCommands.Viewport().PathLengthText(std::span<const QPoint>(Path.constData(), size_t(Path.size()))), P);
  }
  SetRubber(TRubberKind::Polyline, std::move(Path), Qt::SolidLine, ShapeRubberColour);
  FCommands.Invalidate();
}

void TMapControlTools::EndVertices(Qt::KeyboardModifiers Keys) {
  const QPolygon Clicked = std::exchange(FVertices, {});
  HideHint();
  Reset();
  if (FOperator == mpS_Polygon && Clicked.size() >= MinOutlineVertices)
    Select(TSelectionShapeKind::Polygon, Clicked, Keys);
}

void TMapControlTools::SetRubber(TRubberKind Kind, QPolygon Points, Qt::PenStyle Style, const QColor& Colour,
                                 int Radius) {
  FRubber = TRubberShape{Kind, std::move(Points), Radius, Style, Colour};
}

void TMapControlTools::ShowHint(const std::string& Text, const QPoint& Near) {
  FCommands.ShowHint(Text, Near);
  FHintShown = true;
}

void TMapControlTools::HideHint() {
  if (!FHintShown) return;
  FHintShown = false;
  FCommands.HideHint();
}

void TMapControlTools::Select(TSelectionShapeKind Kind, const QPolygon& Points, Qt::KeyboardModifiers Keys) {
  FCommands.SelectInside(TSelectionShape{Kind, Points}, SelectionCombination(Keys, FCommands.HasSelectionOutline()));
}

void TMapControlTools::Reset() {
  const bool Drawn = FRubber.Kind != TRubberKind::None || !FPanOffset.isNull();
  FDragging = false;
  FPanOffset = QPoint();
  FVertices.clear();
  FRubber = TRubberShape{};
  if (Drawn) FCommands.Invalidate();
}
