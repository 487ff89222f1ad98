/*
 * Puts a map legend into a widget the user can drag. The legend's Bounds give the first geometry.
 * Painting goes to PaintLegend with the legend's look and manager. Presses, moves and releases go
 * through the tracker, whose Move answer becomes the new geometry. Every move is also reported to
 * OnTrackerEvent in parent coordinates. A context menu offers paint, options and display, each
 * reaching the owner's callback or the logging stubs.
 */
#include "display/gisDrawLegends.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "core/AppLog.h"
#include "display/MapView.h"

TdgtDrawLegend::TdgtDrawLegend(TMapLegend& legend, QWidget* parent)
    : QWidget(parent), FLegend(legend), FMenu(new QMenu(this)) {
  setGeometry(legend.Bounds);
  setMinimumSize(TLegendTracker::MinSide, TLegendTracker::MinSide);
  setToolTip("You can move & resize by mouse");
  setMouseTracking(true);
  // Each action's context object is the widget, so Qt drops the connection when the widget goes;
  // Paint does nothing until an owner sets OnPaintReQuest.
  FMenu->addAction("Paint", this, [this] {
    if (OnPaintReQuest) OnPaintReQuest(*this);
  });
  FMenu->addAction("Options", this, [this] { EditOptions(); });
  FMenu->addAction("Display", this, [this] { ChooseDisplayed(); });
}

TdgtDrawLegend::~TdgtDrawLegend() = default;

TLegendsManager& TdgtDrawLegend::Manager() { return FLegend.Manager; }
const TLegendsManager& TdgtDrawLegend::Manager() const { return FLegend.Manager; }
const TLegendLook& TdgtDrawLegend::Look() const { return FLegend.Look; }

void TdgtDrawLegend::ApplyOptions(const TdgtLegendOption& option) {
  FLegend.Look.ApplyOptions(option);
  update();
}

void TdgtDrawLegend::EditOptions() {
  WriteLog("Legend Option: the options dialog is not available in this version of the library");
}

void TdgtDrawLegend::ChooseDisplayed() {
  WriteLog("Legend Display Configuration: the dialog is not available in this version of the library");
}

void TdgtDrawLegend::PaintTo(QPainter& painter, const QRect& bounds) const {
  PaintLegend(painter, bounds, FLegend.Look, FLegend.Manager);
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
  // Move answers the geometry to take, in parent coordinates; setGeometry runs only when that
  // answer differs from the current one.
  const QRect moved = FTracker.Move(p, geometry());
  if (moved != geometry()) setGeometry(moved);
  // Reported on every move, dragging or not, with the point in the parent's coordinates rather
  // than the legend's.
  if (OnTrackerEvent) OnTrackerEvent(*this, event->modifiers(), inParent);
}

void TdgtDrawLegend::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FTracker.Release();
  QWidget::mouseReleaseEvent(event);
}

void TdgtDrawLegend::mouseDoubleClickEvent(QMouseEvent* event) {
  // A left double-click opens the options, which at present only writes to the log.
  if (event->button() == Qt::LeftButton) EditOptions();
}

// popup returns at once; the chosen action runs later through the lambdas bound in the
// constructor.
void TdgtDrawLegend::contextMenuEvent(QContextMenuEvent* event) { FMenu->popup(event->globalPos()); }
