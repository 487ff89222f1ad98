#include "display/gisDrawLegends.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "core/AppLog.h"
#include "display/gisdesigner.h"

TdgtDrawLegend::TdgtDrawLegend(QWidget* parent) : QWidget(parent), FMenu(new QMenu(this)) {
  resize(DefaultWidth, DefaultHeight);
  setMinimumSize(TLegendTracker::MinSide, TLegendTracker::MinSide);
  setToolTip("You can move & resize by mouse");
  setMouseTracking(true);
  FMenu->addAction("Paint", this, [this] {
    if (OnPaintReQuest) OnPaintReQuest(*this);
  });
  FMenu->addAction("Options", this, [this] { EditOptions(); });
  FMenu->addAction("Display", this, [this] { ChooseDisplayed(); });
}

TdgtDrawLegend::~TdgtDrawLegend() = default;

void TdgtDrawLegend::ApplyOptions(const TdgtLegendOption& option) {
  FLook.ApplyOptions(option);
  update();
}

void TdgtDrawLegend::EditOptions() {
  WriteLog("Legend Option: the options dialog is not available in this version of the library");
}

void TdgtDrawLegend::ChooseDisplayed() {
  WriteLog("Legend Display Configuration: the dialog is not available in this version of the library");
}

void TdgtDrawLegend::PaintTo(QPainter& painter, const QRect& bounds) const {
  PaintLegend(painter, bounds, FLook, FManager);
}

// Nothing may leave a paint event: a picture that cannot be loaded ends the
// painting and is logged.
void TdgtDrawLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  try {
    PaintTo(painter, rect());
  } catch (const std::exception& error) {
    WriteLog(std::string("Painting the legend: ") + error.what());
  }
}

void TdgtDrawLegend::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    FTracker.Press(event->position().toPoint(), event->modifiers().testFlag(Qt::ControlModifier), size());
  QWidget::mousePressEvent(event);
}

void TdgtDrawLegend::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const QPoint inParent = mapToParent(p);
  setCursor(TLegendTracker::OverResizeCorner(p, size()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
  const QRect moved = FTracker.Move(p, geometry());
  if (moved != geometry()) setGeometry(moved);
  if (OnTrackerEvent) OnTrackerEvent(*this, event->modifiers(), inParent);
}

void TdgtDrawLegend::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FTracker.Release();
  QWidget::mouseReleaseEvent(event);
}

void TdgtDrawLegend::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) EditOptions();
}

void TdgtDrawLegend::contextMenuEvent(QContextMenuEvent* event) { FMenu->popup(event->globalPos()); }

// ---- The map control's legend ---------------------------------------------------

void AddLayerLegend(TzirORI* mapControl, TdgtLayerAbstract& layer, bool repaint) {
  if (!mapControl) return;
  mapControl->Legend().Manager().AddLayer(layer);
  if (repaint) mapControl->Legend().update();
}

void RemoveLayerLegend(TzirORI* mapControl, TdgtLayerAbstract& layer, bool repaint) {
  if (!mapControl) return;
  mapControl->Legend().Manager().RemoveLayer(layer);
  if (repaint) mapControl->Legend().update();
}

void RefreshLayerLegend(TzirORI* mapControl, const TdgtLayerAbstract& layer, bool repaint) {
  if (!mapControl) return;
  mapControl->Legend().Manager().RefreshLayer(layer);
  if (repaint) mapControl->Legend().update();
}

void MoveLayerLegend(TzirORI* mapControl, const TdgtLayerAbstract& layer, int newIndex) {
  if (!mapControl) return;
  mapControl->Legend().Manager().MoveLayer(layer, newIndex);
  mapControl->Legend().update();
}

int IndexOfLayerLegend(TzirORI*, const TdgtLayerAbstract&) { return -1; }

bool IsLayerLegendVisible(TzirORI* mapControl, const TdgtLayerAbstract& layer) {
  if (!mapControl) return false;
  const TThemeLegend* legend = mapControl->Legend().Manager().LegendOf(layer);
  return legend && legend->Shown();
}
