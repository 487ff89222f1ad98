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
#include "display/MapRenderJob.h"
#include "display/ViewPortUnit.h"
#include "display/gisDrawLegends.h"
#include "maps/GeoMap.h"
#include "maps/MapGroup.h"
#include "projection/Projection.h"

namespace {
// Pictures carry the screen resolution that point sizes were made for.
constexpr int ReportDotsPerInch = 96;
constexpr int DefaultWidth = 400;
constexpr int DefaultHeight = 300;
// Where the legend first lies, from the map area's top-left corner.
const QPoint LegendOffset(8, 8);

// A legend that cannot follow a layer change must not stop the change.
void GuardLegendUpdate(const std::function<void()>& update) {
  try {
    update();
  } catch (const std::exception& error) {
    WriteLog(std::string("Updating the legend: ") + error.what());
  }
}
}  // namespace

TzirORI::TzirORI(QWidget* parent)
    : QWidget(parent),
      FViewport(std::make_unique<TdgtViewPort>()),
      FLayerManager(std::make_unique<TdgtLayerManagerNode>()) {
  FLayerManager->SetViewport(FViewport.get());
  FLayerManager->SetOnChange([this](TdgtVTNode&, intptr_t) { LayersChanged(); });
  FViewport->OnChange = [this](TdgtViewPort&, bool hasExtent) { ViewChanged(hasExtent); };
  FViewport->OnInvalidate = [this] { update(); };
  FViewport->SetViewRect(TRect2D{0, DefaultHeight, DefaultWidth, 0});
  SetBounds(QRect(0, 0, DefaultWidth, DefaultHeight));
  WireLegend();
}

// Theme layers enter the legend when added and leave it before they go; a
// theme layer that changes (its fields, its visibility) has its legend
// entries rebuilt, so a layer that rebuilt its field tables only raises its
// node's change.
void TzirORI::WireLegend() {
  FLegend = new TdgtDrawLegend(this);
  FLegend->move(MapArea().topLeft() + LegendOffset);
  FLegend->hide();
  FLayerManager->OnLayerAdded = [this](TdgtLayerManagerNode&, TdgtLayerAbstract& layer) {
    GuardLegendUpdate([&] { AddLayerLegend(this, layer, true); });
  };
  FLayerManager->OnLayerRemoving = [this](TdgtLayerManagerNode&, TdgtLayerAbstract& layer) {
    GuardLegendUpdate([&] { RemoveLayerLegend(this, layer, true); });
  };
  TdgtLayerManagerNode* manager = FLayerManager.get();
  manager->LayerChangeHandler = [this, manager](TdgtVTNode& node, intptr_t argument) {
    if (auto* layer = dynamic_cast<TdgtLayerAbstract*>(&node); layer && FLegend)
      GuardLegendUpdate([&] { RefreshLayerLegend(this, *layer, true); });
    manager->DoChange(argument);
  };
}

// The legend goes first: it refers to layers. Layers go before the viewport
// they draw through.
TzirORI::~TzirORI() {
  delete FLegend;
  FLegend = nullptr;
  FViewport->OnChange = nullptr;
  FViewport->OnInvalidate = nullptr;
  FLayerManager.reset();
}

void TzirORI::SetViewTopRuler(bool value) {
  FViewTopRuler = value;
  FitViewportToMapArea();
}

void TzirORI::SetViewLeftRuler(bool value) {
  FViewLeftRuler = value;
  FitViewportToMapArea();
}

void TzirORI::SetShowStatus(bool value) {
  FShowStatus = value;
  FitViewportToMapArea();
}

QRect TzirORI::MapArea() const {
  QRect area = rect();
  if (FViewLeftRuler) area.setLeft(area.left() + LeftPanelWidth);
  if (FViewTopRuler) area.setTop(area.top() + TopPanelHeight);
  if (FShowStatus) area.setBottom(area.bottom() - StatusBarHeight);
  return area.isValid() ? area : QRect(area.topLeft(), QSize(0, 0));
}

void TzirORI::FitViewportToMapArea() {
  const QRect area = MapArea();
  FViewport->SetWidth(area.width());
  FViewport->SetHeight(area.height());
  update();
}

void TzirORI::resizeEvent(QResizeEvent*) { FitViewportToMapArea(); }

void TzirORI::SetLegendVisible(bool value) { FLegend->setVisible(value); }

void TzirORI::SetBounds(const QRect& bounds) {
  setGeometry(bounds);
  FitViewportToMapArea();
}

QImage TzirORI::RenderToBitmap() {
  const QRect area = MapArea();
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.setDotsPerMeterX(DotsPerMeter(ReportDotsPerInch));
  picture.setDotsPerMeterY(DotsPerMeter(ReportDotsPerInch));
  if (picture.isNull()) return picture;
  RedrawLayers(false);
  QPainter painter(&picture);
  PaintMap(painter, QRect(QPoint(0, 0), area.size()));
  if (!FLegend->isHidden()) PaintLegendOver(painter, area.topLeft());
  return picture;
}

// A legend picture that cannot be loaded ends the legend's painting; the
// map picture still comes, with the reason among the render warnings.
void TzirORI::PaintLegendOver(QPainter& painter, const QPoint& mapOrigin) {
  try {
    FLegend->PaintTo(painter, FLegend->geometry().translated(-mapOrigin));
  } catch (const std::exception& error) {
    const std::string warning = std::string("Painting the legend: ") + error.what();
    WriteLog(warning);
    if (std::find(FRenderWarnings.begin(), FRenderWarnings.end(), warning) == FRenderWarnings.end())
      FRenderWarnings.push_back(warning);
  }
}

// While panning, the map picture follows the mouse; the rubber drawing and
// the measuring hint lie over it.
void TzirORI::paintEvent(QPaintEvent*) {
  RedrawLayers(false);
  QPainter painter(this);
  const QRect area = MapArea();
  PaintMap(painter, area.translated(FTools.PanOffset()));
  painter.setClipRect(area);
  painter.translate(area.topLeft());
  FTools.PaintRubber(painter);
  PaintHint(painter);
}

void TzirORI::PaintHint(QPainter& painter) const {
  if (FHintText.empty()) return;
  const QString text = QString::fromStdString(FHintText);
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
  if (!FViewport->HasExtent()) return;
  painter.save();
  painter.translate(area.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), area.size()));
  FViewport->PresentTo(painter);
  painter.restore();
}

void TzirORI::RedrawLayers(bool force) {
  if (!FViewport->HasExtent()) return;
  if (force || FViewport->NeedsFlip()) {
    TMapRenderJob job(TMapSettings::FromView(*FViewport, *FLayerManager));
    job.RenderInto(*FViewport);
    FRenderWarnings = job.Warnings();
    FViewport->Flip();
    FViewport->SetNeedsFlip(false);
  } else {
    FViewport->Flip();
  }
}

// The layers are drawn when the picture is next asked for, so a run of view
// changes (showing the maps, then zooming to them) draws once.
void TzirORI::ViewChanged(bool hasExtent) {
  if (!hasExtent) return;
  FViewport->SetNeedsFlip(true);
  update();
}

void TzirORI::RefreshView() { update(); }

void TzirORI::LayersChanged() {
  const TRect2D all = FLayerManager->AllExtent();
  if (ValidRectangle(all)) {
    FViewport->SetFullExtent(all);
    FViewport->SetNeedsFlip(true);
  } else {
    FViewport->SetLayersDirty(true);
  }
  RefreshView();
}

// --- View commands ---------------------------------------------------------------

void TzirORI::ZoomIn(const QPoint& p1, const QPoint& p2) {
  FViewport->ZoomIn(p1, p2);
  RefreshView();
}

void TzirORI::ZoomOut(const QPoint& p) {
  FViewport->ZoomOut(p);
  RefreshView();
}

void TzirORI::Pan(const QPoint& p1, const QPoint& p2) {
  FViewport->Pan(p2.x() - p1.x(), p2.y() - p1.y());
  RefreshView();
}

// In world units, so a far rectangle at a deep zoom cannot overflow device
// coordinates on its way.
void TzirORI::ZoomToRect(const TRect2D& r) {
  if (!ValidRectangle(r)) return;
  ZoomToExtent(r);
}

void TzirORI::ZoomFull() {
  FViewport->ZoomFull();
  RefreshView();
}

void TzirORI::ZoomToMaps() { ZoomToExtent(FLayerManager->MapsExtent()); }
void TzirORI::ZoomToModels() { ZoomToExtent(FLayerManager->ModelsExtent()); }
void TzirORI::ZoomToThemes() { ZoomToExtent(FLayerManager->ThemesExtent()); }

void TzirORI::ZoomToExtent(const TRect2D& extent) {
  if (!ValidRectangle(extent)) return;
  TRect2D ordered;
  ValidateRectangle(extent, ordered);
  FViewport->ZoomToRect(ordered);
  RefreshView();
}

void TzirORI::CenterFull() {
  const TRect2D& full = FViewport->FullExtent();
  if (!ValidRectangle(full)) return;
  FViewport->CenterOn(TPoint2D{(full.Left + full.Right) / 2, (full.Top + full.Bottom) / 2});
  RefreshView();
}

void TzirORI::SetScale(double s) {
  FViewport->SetScale(s);
  RefreshView();
}

TPoint2D TzirORI::DeviceToWorld(int x, int y) const { return FViewport->DeviceToWorld(x, y); }
QPoint TzirORI::WorldToDevice(double x, double y) const { return FViewport->WorldToDevice(x, y); }

int32_t TzirORI::ScaleByMessage(double factor) {
  SetScale(FViewport->Scale() * factor);
  return 1;
}

int32_t TzirORI::ZoomToRectMessage(const TRect2D* r) {
  if (r) ZoomToRect(*r);
  return 1;
}

// --- Mouse, wheel and keys -------------------------------------------------------

void TzirORI::SetCurrOperator(TMouseOperator value) {
  if (value == FTools.Operator()) return;
  FTools.SetOperator(value);
}

QPoint TzirORI::MapPoint(const QPointF& widgetPoint) const { return widgetPoint.toPoint() - MapArea().topLeft(); }

namespace {
enum TMouseKind { mkDown, mkMove, mkUp };
}

void TzirORI::BroadcastMouse(int kind, Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p) {
  if (OperatorClass(FTools.Operator()) != ocLayers) return;
  const int shift = static_cast<int>(keys.toInt());
  for (int g = 0; g < FLayerManager->GroupCount(); ++g) {
    const TdgtLayerGroupNode& group = FLayerManager->Group(g);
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
  if (!FTools.MouseDown(event->button(), FLastMouse))
    BroadcastMouse(mkDown, event->button(), event->modifiers(), FLastMouse);
  QWidget::mousePressEvent(event);
}

void TzirORI::mouseMoveEvent(QMouseEvent* event) {
  FLastMouse = MapPoint(event->position());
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
  FTools.DoubleClick(event->button(), event->modifiers(), FLastMouse);
  QWidget::mouseDoubleClickEvent(event);
}

void TzirORI::wheelEvent(QWheelEvent* event) {
  const QPoint p = MapPoint(event->position());
  const bool inside = QRect(QPoint(0, 0), MapArea().size()).contains(p);
  if (FWheel.Wheel(event->angleDelta().y(), event->modifiers(), inside, FLastMouse, *this))
    event->accept();
  else
    event->ignore();
}

// Escape abandons a drawing in progress; the entity designer's keys come
// with the designer.
void TzirORI::keyPressEvent(QKeyEvent* event) {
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
  if (shape.Points.size() < 2) return QRegion();
  const QPoint a = shape.Points[0], b = shape.Points[1];
  switch (shape.Kind) {
    case TSelectionShapeKind::Rectangle:
      return QRegion(QRect(a, b).normalized());
    case TSelectionShapeKind::Circle: {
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
  return shape;
}

}  // namespace

void TzirORI::SelectInside(const TSelectionShape& shape, TCombinationMode mode) {
  FSelectionRegion = Combined(FSelectionRegion, RegionOf(shape), mode);
  FSelectionOutline = shape.Points;
  update();
  QTimer::singleShot(SelectDelayMs, this, [this] { SelectInsideOutline(); });
}

void TzirORI::SelectInsideOutline() {
  if (FSelectionOutline.isEmpty()) return;
  for (const int32_t code : {ThemeRasterLayerType, ThemeVectorLayerType}) {
    const TdgtLayerGroupNode* group = FLayerManager->GroupOf(code);
    for (int i = 0; group && i < group->LayerCount(); ++i)
      if (group->Layer(i).Visible()) group->Layer(i).SelectInRegion(FSelectionRegion);
  }
  FSelectionOutline.clear();
  FSelectionRegion = QRegion();
  update();
}

// --- Geo set messages ------------------------------------------------------------

void TzirORI::GeoSetClosing(TdgtGeoSet&) { FLayerManager->RemoveAllLayers(); }

void TzirORI::GeoSetRedraw(TdgtGeoSet&, uint32_t) {
  RedrawLayers(true);
  update();
}

void TzirORI::ThemeFieldsChanged(TdgtGeoSet&) {
  if (const TdgtLayerGroupNode* group = FLayerManager->GroupOf(ThemeVectorLayerType))
    for (int i = 0; i < group->LayerCount(); ++i) group->Layer(i).BuildLegend();
  FLayerManager->DoChange();
  RedrawLayers(true);
  update();
}

// The record's layer brings a record off the view into it by centring on it.
// The action on two integers (1036) names no operation of the layers; it is
// ignored.
void TzirORI::ThemeRecord(TdgtGeoSet&, uint32_t message, const TThemeRecordMessage& record) {
  const TdgtLayerGroupNode* group = FLayerManager->GroupOf(ThemeVectorLayerType);
  TdgtLayerAbstract* layer = group ? group->FindLayer(record.LayerCaption) : nullptr;
  if (!layer) return;
  if (message == gmSelectThemeRecord) {
    layer->SelectRecordAt(
        *FViewport, record.Value1,
        [this](const TPoint2D& world) {
          FViewport->CenterOn(world);
          RedrawLayers(true);
          update();
        },
        true);
  } else if (message == gmMoveToThemeRecord) {
    layer->MoveToRecord(*FViewport, record.Value1);
  }
  update();
}

void TzirORI::GeoSetItemRemoved(TdgtGeoSet&, TTVNodeItem& item) {
  TNodeUpdateGuard bracket(*FLayerManager);
  if (auto* map = dynamic_cast<TdgtMap*>(&item)) {
    FLayerManager->RemoveMapLayer(*map);
  } else if (auto* group = dynamic_cast<TdgtMaps*>(&item)) {
    for (int i = 0; i < group->Count(); ++i) FLayerManager->RemoveMapLayer(group->Map(i));
  } else {
    // Themes and models live above this unit: the layer manager finds their
    // layers by the item itself.
    FLayerManager->RemoveThemeLayer(item);
    FLayerManager->RemoveModel(item);
  }
}

void TzirORI::ApplyCoordSys(TdgtGeoSet&, const TCoordSys& coordSys) {
  FViewport->Projection().SetCoordSys(coordSys);
  FLayerManager->ComputeExtents();
  const TRect2D all = FLayerManager->AllExtent();
  if (ValidRectangle(all)) FViewport->SetFullExtent(all);
  RedrawLayers(true);
  update();
}
