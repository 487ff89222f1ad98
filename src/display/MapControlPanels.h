#pragma once
// The panels of a map control around its map: the left ruler, the top ruler
// and the status bar. A report made without the control leaves the map the
// same room, so a window size gives the same picture either way.
#include <QRect>

struct TMapControlPanels {
  static constexpr int TopPanelHeight = 21;
  static constexpr int LeftPanelWidth = 21;
  static constexpr int StatusBarHeight = 19;

  bool TopRuler = true;
  bool LeftRuler = true;
  bool StatusBar = true;

  // The part of Bounds left to the map by the panels shown; empty at the
  // panels' corner when they take it all.
  QRect MapArea(const QRect& bounds) const {
    QRect Area = bounds;
    if (LeftRuler) Area.setLeft(Area.left() + LeftPanelWidth);
    if (TopRuler) Area.setTop(Area.top() + TopPanelHeight);
    if (StatusBar) Area.setBottom(Area.bottom() - StatusBarHeight);
    return Area.isValid() ? Area : QRect(Area.topLeft(), QSize(0, 0));
  }
};
