#pragma once
// The legend control: a small panel over the map that the user moves and
// resizes with the mouse. It shows a map view's legend (MapView.h), which
// holds what it lists, how it looks and where it lies; the widget adds the
// mouse, the menu and the repaints.
#include <QWidget>

#include <functional>

#include "display/LegendPainter.h"
#include "display/LegendTracker.h"
#include "display/LegendsManager.h"

class QMenu;
struct TMapLegend;

class TdgtDrawLegend : public QWidget {
  Q_OBJECT

public:
  using TPaintRequestEvent = std::function<void(TdgtDrawLegend&)>;
  // The legend, the mouse buttons and keys held, the point in the parent.
  using TTrackerEvent = std::function<void(TdgtDrawLegend&, Qt::KeyboardModifiers, const QPoint&)>;

  // Legend must outlive the control.
  explicit TdgtDrawLegend(TMapLegend& legend, QWidget* parent = nullptr);
  ~TdgtDrawLegend() override;

  TLegendsManager& Manager();
  const TLegendsManager& Manager() const;
  const TLegendLook& Look() const;
  void ApplyOptions(const TdgtLegendOption& option);
  // The options dialog and the display choice come with the legend windows;
  // until then both leave the legend as it is and say so in the log.
  void EditOptions();
  void ChooseDisplayed();
  // Draws the legend into bounds of painter; raises as PaintLegend does.
  void PaintTo(QPainter& painter, const QRect& bounds) const;
  TLegendDragMode DragMode() const { return FTracker.Mode(); }
  QMenu& PopupMenu() const { return *FMenu; }

  TPaintRequestEvent OnPaintReQuest;
  TTrackerEvent OnTrackerEvent;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TMapLegend& FLegend;
  TLegendTracker FTracker;
  QMenu* FMenu;
};
