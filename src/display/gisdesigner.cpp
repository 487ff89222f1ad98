/*
 * Drives a map view from a widget. The view's OnInvalidate and OnLegendChanged are routed to
 * repaints of the control and of the legend child. Any change to the panels or the bounds goes
 * through FitViewportToMapArea, which sizes the view's picture to the map area and moves the
 * legend over it. Mouse events are turned into map-area pixels and offered to the tools first;
 * only the ones the tools refuse reach the visible layers. Selection shapes are combined into one
 * region that a short timer later hands to the theme layers.
 */
#include "display/gisdesigner.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "display/LayerBase.h"
#include "display/LayerNodeUnit.h"
#include "display/MapView.h"
#include "display/ViewPortUnit.h"
#include "display/gisDrawLegends.h"

TzirORI::TzirORI(QWidget* parent) : QWidget(parent), FView(std::make_unique<TMapView>()) {
  // The view calls back into this control, so both callbacks are cleared again in the destructor.
  FView->OnInvalidate = [this] { update(); };
  FLegend = new TdgtDrawLegend(FView->Legend(), this);
  FLegend->hide();
  FView->OnLegendChanged = [this] { FLegend->update(); };
  // Starts at the view's current picture size; SetBounds then makes the picture follow the map
  // area.
  SetBounds(QRect(0, 0, FView->PictureSize().width(), FView->PictureSize().height()));
}

// The legend control goes first: it shows the view's legend.
TzirORI::~TzirORI() {
  delete FLegend;
  FLegend = nullptr;
  // The view stays alive until the members are destroyed after this body, so its callbacks must no
  // longer reach the control.
  FView->OnInvalidate = nullptr;
  FView->OnLegendChanged = nullptr;
}

TdgtViewPort& TzirORI::Viewport() const { return FView->Viewport(); }
TdgtViewPort& TzirORI::Viewport() { return FView->Viewport(); }
TdgtLayerManagerNode& TzirORI::LayerManager() const { return FView->LayerManager(); }
const std::vector<std::string>& TzirORI::RenderWarnings() const { return FView->RenderWarnings(); }

void TzirORI::SetViewTopRuler(bool value) {
  // Each panel switch changes the map area, so the picture and the legend are fitted again.
  FPanels.TopRuler = value;
  FitViewportToMapArea();
}

void TzirORI::SetViewLeftRuler(bool value) {
  FPanels.LeftRuler = value;
  FitViewportToMapArea();
}

void TzirORI::SetShowStatus(bool value) {
  FPanels.StatusBar = value;
  FitViewportToMapArea();
}

QRect TzirORI::MapArea() const { return FPanels.MapArea(rect()); }

void TzirORI::FitViewportToMapArea() {
  FView->SetPictureSize(MapArea().size());
  PlaceLegend();
  update();
}

void TzirORI::PlaceLegend() {
  // Legend bounds are kept in map-area pixels; with the map area at (30, 20), bounds at (10, 10)
  // put the control at (40, 30) in the widget.
  if (FLegend) FLegend->setGeometry(FView->Legend().Bounds.translated(MapArea().topLeft()));
}

void TzirORI::resizeEvent(QResizeEvent*) { FitViewportToMapArea(); }

void TzirORI::SetLegendVisible(bool value) {
  FView->Legend().Visible = value;
  FLegend->setVisible(value);
}

void TzirORI::SetBounds(const QRect& bounds) {
  setGeometry(bounds);
  FitViewportToMapArea();
}

// The legend lies where the user put its control.
QImage TzirORI::RenderToBitmap() {
  // The inverse of the shift in PlaceLegend: a control the user dragged to (40, 30) stores (10,
  // 10) when the area starts at (30, 20).
  FView->Legend().Bounds = FLegend->geometry().translated(-MapArea().topLeft());
  return FView->RenderPicture();
}

// While panning, the map picture follows the mouse; the rubber drawing and
// the measuring hint lie over it.
void TzirORI::paintEvent(QPaintEvent*) {
  FView->RedrawLayers(false);
  QPainter painter(this);
  const QRect area = MapArea();
  // Only the map picture is shifted by the pan offset; the rubber and the hint are drawn unshifted
  // in map-area pixels, clipped to the area.
  PaintMap(painter, area.translated(FTools.PanOffset()));
  painter.setClipRect(area);
  painter.translate(area.topLeft());
  FTools.PaintRubber(painter);
  PaintHint(painter);
}

void TzirORI::PaintHint(QPainter& painter) const {
  if (FHintText.empty()) return;
  const QString text = QString::fromStdString(FHintText);
  // Text is laid out inside a 400 by 200 box, placed 12 pixels below and right of the point, then
  // padded by 3 and 2 pixels.
  QRect box = QFontMetrics(painter.font()).boundingRect(QRect(0, 0, 400, 200), Qt::AlignLeft, text);
  box.moveTopLeft(FHintPoint + QPoint(12, 12));
  box.adjust(-3, -2, 3, 2);
  painter.setPen(Qt::black);
  painter.setBrush(QColor(255, 255, 225));
  painter.drawRect(box);
  painter.drawText(box.adjusted(3, 2, -3, -2), Qt::AlignLeft, text);
}

// White until the view has an extent; then the display buffer.
void TzirORI::PaintMap(QPainter& painter, const QRect& area) {
  painter.fillRect(area, Qt::white);
  // A viewport without an extent leaves the area plain white.
  if (!Viewport().HasExtent()) return;
  painter.save();
  painter.translate(area.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), area.size()));
  Viewport().PresentTo(painter);
  painter.restore();
}

void TzirORI::RefreshView() { update(); }

// --- View commands ---------------------------------------------------------------

void TzirORI::ZoomIn(const QPoint& p1, const QPoint& p2) { FView->ZoomIn(p1, p2); }
void TzirORI::ZoomOut(const QPoint& p) { FView->ZoomOut(p); }
void TzirORI::Pan(const QPoint& p1, const QPoint& p2) { FView->Pan(p1, p2); }

TPoint2D TzirORI::DeviceToWorld(int x, int y) const { return Viewport().DeviceToWorld(x, y); }
QPoint TzirORI::WorldToDevice(double x, double y) const { return Viewport().WorldToDevice(x, y); }

int32_t TzirORI::ScaleByMessage(double factor) {
  // Multiplies the current scale; a factor of 2 turns a scale of 500 into 1000.
  FView->SetScale(Viewport().Scale() * factor);
  return 1;
}

int32_t TzirORI::ZoomToRectMessage(const TRect2D* r) {
  if (r) FView->ZoomToRect(*r);
  return 1;
}

// --- Mouse, wheel and keys -------------------------------------------------------

void TzirORI::SetCurrOperator(TMouseOperator value) {
  // Choosing the same operator again leaves the tools as they are.
  if (value == FTools.Operator()) return;
  FTools.SetOperator(value);
}

// Moves the origin to the map area's top-left, so points over the rulers come out negative.
QPoint TzirORI::MapPoint(const QPointF& widgetPoint) const { return widgetPoint.toPoint() - MapArea().topLeft(); }

namespace {
enum TMouseKind { mkDown, mkMove, mkUp };
}

void TzirORI::BroadcastMouse(int kind, Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p) {
  // Only operators of class ocLayers pass the mouse on; other operators drop what the tools
  // refused.
  if (OperatorClass(FTools.Operator()) != ocLayers) return;
  // The layers get the modifier flags as a plain integer.
  const int shift = static_cast<int>(keys.toInt());
  for (int g = 0; g < LayerManager().GroupCount(); ++g) {
    const TdgtLayerGroupNode& group = LayerManager().Group(g);
    for (int l = 0; l < group.LayerCount(); ++l) {
      TdgtLayerAbstract& layer = group.Layer(l);
      if (!layer.Visible()) continue;
      if (kind == mkDown) layer.MouseDown(button, shift, p.x(), p.y());
      if (kind == mkMove) layer.MouseMove(shift, p.x(), p.y());
      if (kind == mkUp) layer.MouseUp(button, shift, p.x(), p.y());
    }
  }
}

void TzirORI::mousePressEvent(QMouseEvent* event) {
  FLastMouse = MapPoint(event->position());
  // The tools have first claim; a false answer means the press was not theirs and the layers hear
  // it.
  if (!FTools.MouseDown(event->button(), FLastMouse))
    BroadcastMouse(mkDown, event->button(), event->modifiers(), FLastMouse);
  QWidget::mousePressEvent(event);
}

void TzirORI::mouseMoveEvent(QMouseEvent* event) {
  FLastMouse = MapPoint(event->position());
  // Moves carry no button to the layers.
  if (!FTools.MouseMove(FLastMouse)) BroadcastMouse(mkMove, Qt::NoButton, event->modifiers(), FLastMouse);
  QWidget::mouseMoveEvent(event);
}

void TzirORI::mouseReleaseEvent(QMouseEvent* event) {
  FLastMouse = MapPoint(event->position());
  if (!FTools.MouseUp(event->button(), event->modifiers(), FLastMouse))
    BroadcastMouse(mkUp, event->button(), event->modifiers(), FLastMouse);
  QWidget::mouseReleaseEvent(event);
}

void TzirORI::mouseDoubleClickEvent(QMouseEvent* event) {
  FLastMouse = MapPoint(event->position());
  // Double-clicks reach only the tools, never the layers.
  FTools.DoubleClick(event->button(), event->modifiers(), FLastMouse);
  QWidget::mouseDoubleClickEvent(event);
}

void TzirORI::wheelEvent(QWheelEvent* event) {
  const QPoint p = MapPoint(event->position());
  // The inside test uses the wheel event's own point, while the zoom centres on FLastMouse, the
  // point of the last mouse event.
  const bool inside = QRect(QPoint(0, 0), MapArea().size()).contains(p);
  // An ignored event goes on to the parent widget under Qt's rules.
  if (FWheel.Wheel(event->angleDelta().y(), event->modifiers(), inside, FLastMouse, *this))
    event->accept();
  else
    event->ignore();
}

// Escape abandons a drawing in progress; the entity designer's keys come
// with the designer.
void TzirORI::keyPressEvent(QKeyEvent* event) {
  // Escape is taken only while a tool is dragging; otherwise it goes on to QWidget.
  if (event->key() == Qt::Key_Escape && FTools.Dragging()) {
    FTools.Cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TzirORI::ShowHint(const std::string& text, const QPoint& near) {
  FHintText = text;
  FHintPoint = near;
  update();
}

void TzirORI::HideHint() {
  FHintText.clear();
  update();
}

namespace {

QRegion RegionOf(const TSelectionShape& shape) {
  // Fewer than two points give an empty region, which selects nothing.
  if (shape.Points.size() < 2) return QRegion();
  const QPoint a = shape.Points[0], b = shape.Points[1];
  switch (shape.Kind) {
    case TSelectionShapeKind::Rectangle:
      return QRegion(QRect(a, b).normalized());
    case TSelectionShapeKind::Circle: {
      // The radius is the distance from the first point to the second: a=(0,0), b=(3,4) gives r=5
      // and the box (-5,-5) sized 11 by 11.
      const int r = static_cast<int>(std::lround(std::hypot(b.x() - a.x(), b.y() - a.y())));
      return QRegion(QRect(a.x() - r, a.y() - r, 2 * r + 1, 2 * r + 1), QRegion::Ellipse);
    }
    case TSelectionShapeKind::Polygon:
      return QRegion(shape.Points);
  }
  return QRegion();
}

QRegion Combined(const QRegion& outline, const QRegion& shape, TCombinationMode mode) {
  switch (mode) {
    case cmUnion:
      return outline.united(shape);
    case cmIntersection:
      return outline.intersected(shape);
    case cmDifference:
      return outline.subtracted(shape);
    case cmExclusiveOr:
      return outline.xored(shape);
    case cmReplace:
      break;
  }
  // cmReplace and any mode not listed give the new shape alone.
  return shape;
}

}  // namespace

void TzirORI::SelectInside(const TSelectionShape& shape, TCombinationMode mode) {
  // The region keeps building across shapes until SelectInsideOutline clears it, while the outline
  // holds only the latest shape's points.
  FSelectionRegion = Combined(FSelectionRegion, RegionOf(shape), mode);
  FSelectionOutline = shape.Points;
  update();
  // The control is the timer's context, so the call is dropped if it goes first; when shapes
  // follow quickly, the first timer selects and clears, and the later ones find the outline empty.
  QTimer::singleShot(SelectDelayMs, this, [this] { SelectInsideOutline(); });
}

void TzirORI::SelectInsideOutline() {
  if (FSelectionOutline.isEmpty()) return;
  // Only these two groups select; a kind that has no group is skipped.
  for (const int32_t code : {TMapView::ThemeRasterLayerType, TMapView::ThemeVectorLayerType}) {
    const TdgtLayerGroupNode* group = LayerManager().GroupOf(code);
    for (int i = 0; group && i < group->LayerCount(); ++i)
      if (group->Layer(i).Visible()) group->Layer(i).SelectInRegion(FSelectionRegion);
  }
  FSelectionOutline.clear();
  FSelectionRegion = QRegion();
  update();
}
