#pragma once
// The legend control: a small panel over the map that the user moves and
// resizes with the mouse. What it lists lives in its legends manager and
// how it is drawn in LegendPainter.h; the widget adds the mouse, the menu
// and the repaints.
#include <QWidget>

#include <functional>

#include "display/LegendPainter.h"
#include "display/LegendTracker.h"
#include "display/LegendsManager.h"

class QMenu;
class TdgtLayerAbstract;
class TzirORI;

class TdgtDrawLegend : public QWidget {
  Q_OBJECT

public:
  using TPaintRequestEvent = std::function<void(TdgtDrawLegend&)>;
  // The legend, the mouse buttons and keys held, the point in the parent.
  using TTrackerEvent = std::function<void(TdgtDrawLegend&, Qt::KeyboardModifiers, const QPoint&)>;

  static constexpr int DefaultWidth = 160;
  static constexpr int DefaultHeight = 240;

  explicit TdgtDrawLegend(QWidget* parent = nullptr);
  ~TdgtDrawLegend() override;

  TLegendsManager& Manager() { return FManager; }
  const TLegendsManager& Manager() const { return FManager; }
  const TLegendLook& Look() const { return FLook; }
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
  TLegendsManager FManager;
  TLegendLook FLook;
  TLegendTracker FTracker;
  QMenu* FMenu;
};

// What the map control and the layer tree ask of a map control's legend.
// Each does nothing without a map control; Repaint repaints the legend after.
void AddLayerLegend(TzirORI* mapControl, TdgtLayerAbstract& layer, bool repaint);
void RemoveLayerLegend(TzirORI* mapControl, TdgtLayerAbstract& layer, bool repaint);
void RefreshLayerLegend(TzirORI* mapControl, const TdgtLayerAbstract& layer, bool repaint);
// Always repaints.
void MoveLayerLegend(TzirORI* mapControl, const TdgtLayerAbstract& layer, int newIndex);
// Always -1: the layer tree then adds a layer's legend afresh instead of
// moving it within its theme legend.
int IndexOfLayerLegend(TzirORI* mapControl, const TdgtLayerAbstract& layer);
// Whether the theme legend of the layer's type is shown; false without one.
bool IsLayerLegendVisible(TzirORI* mapControl, const TdgtLayerAbstract& layer);
